#include "game/core/visual_bounds.h"

#include <cmath>

#include "eng/scene/transform.h"

namespace nautilo {

eng::Vec2 VisualBounds::WorldOffset() const {
  const eng::Vec3 s = transform().localScale();
  return {offset.x * s.x, offset.y * s.y};
}

eng::Vec2 VisualBounds::WorldScale() const {
  const eng::Vec3 s = transform().localScale();
  return {scale.x * s.x, scale.y * s.y};
}

eng::Vec2 VisualBounds::Center() const { return transform().position().xy() + WorldOffset(); }

bool VisualBounds::Contains(eng::Vec2 p) const {
  // A flipped sprite (scale -1 on x) must stay touchable: the sign of the
  // size only mirrors the offset, never empties the box.
  const eng::Vec2 c = Center();
  const eng::Vec2 size = WorldScale();
  const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  return p.x >= c.x - hx && p.x <= c.x + hx && p.y >= c.y - hy && p.y <= c.y + hy;
}

}  // namespace nautilo
