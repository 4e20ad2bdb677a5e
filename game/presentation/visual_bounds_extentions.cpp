#include "game/presentation/visual_bounds_extentions.h"

#include <algorithm>
#include <cmath>

#include "eng/core/error.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"
#include "eng/tween/tween.h"
#include "game/core/visual_bounds.h"

namespace nautilo {

eng::Vec2 VisualBoundsExtentions::Center(const VisualBounds& bounds) { return bounds.WorldRect().center(); }

eng::Vec2 VisualBoundsExtentions::WorldScale(const VisualBounds& bounds) {
  const eng::Rect r = bounds.WorldRect();
  return {r.width, r.height};
}

eng::SequenceHandle VisualBoundsExtentions::MoveTo(VisualBounds& bounds, const VisualBounds& destination,
                                                   float moveTime, eng::Ease ease) {
  const eng::Vec2 size = WorldScale(bounds);
  if (std::fabs(size.x) < 1e-12f || std::fabs(size.y) < 1e-12f)
    throw eng::ArgumentError("VisualBoundsExtentions::MoveTo: the bounds of '" + bounds.gameObject().name() +
                             "' have no width or height, so no scale fits them into '" +
                             destination.gameObject().name() + "'; give its VisualBounds a size");
  const eng::Vec2 target = WorldScale(destination);
  const float k = std::min(target.x / size.x, target.y / size.y);
  eng::Transform& t = bounds.transform();
  const eng::Vec3 position = t.position();
  const eng::Vec2 offset = position.xy() - Center(bounds);
  const eng::Vec2 landed = Center(destination) + offset * k;
  return eng::Tween::Sequence()
      .Append(eng::Tween::Scale(t, t.localScale() * k, moveTime).SetEase(ease))
      .Join(eng::Tween::Move(t, eng::Vec3(landed, position.z), moveTime).SetEase(ease))
      .SetTarget(&t);
}

eng::TweenHandle VisualBoundsExtentions::MoveTo(VisualBounds& bounds, eng::Vec2 point, float moveTime) {
  eng::Transform& t = bounds.transform();
  const eng::Vec3 position = t.position();
  const eng::Vec2 moved = position.xy() + (point - Center(bounds));
  return eng::Tween::Move(t, eng::Vec3(moved, position.z), moveTime);
}

}  // namespace nautilo
