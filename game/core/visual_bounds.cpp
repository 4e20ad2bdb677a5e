#include "game/core/visual_bounds.h"

#include <algorithm>

#include "eng/scene/transform.h"

namespace nautilo {

eng::Rect VisualBounds::WorldRect() const {
  const eng::Mat4 m = transform().localToWorldMatrix();
  const eng::Vec2 corners[4] = {{rect.xMin(), rect.yMin()},
                                {rect.xMax(), rect.yMin()},
                                {rect.xMax(), rect.yMax()},
                                {rect.xMin(), rect.yMax()}};
  eng::Vec2 lo = m.MultiplyPoint(eng::Vec3(corners[0])).xy();
  eng::Vec2 hi = lo;
  for (const eng::Vec2& c : corners) {
    eng::Vec2 w = m.MultiplyPoint(eng::Vec3(c)).xy();
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool VisualBounds::Contains(eng::Vec2 p) const {
  // Rect::Contains leaves out the top and right edges; a hit test on the
  // border should count.
  const eng::Rect r = WorldRect();
  return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

void VisualBounds::CopySettingsFrom(const eng::Component& source) {
  if (auto* s = dynamic_cast<const VisualBounds*>(&source)) rect = s->rect;
}

}  // namespace nautilo
