/*
 * Works out a final scale and position from the rectangles as they are at the call, then hands
 * them to tweens. A destination that moves afterwards is not followed.
 */
#include "game/presentation/visual_bounds_extentions.h"

#include <algorithm>
#include <cmath>

#include "eng/core/error.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"
#include "eng/tween/tween.h"
#include "game/core/visual_bounds.h"

namespace nautilo {

eng::SequenceHandle VisualBoundsExtentions::MoveTo(VisualBounds& bounds, const VisualBounds& destination,
                                                   float moveTime, eng::Ease ease) {
  const eng::Vec2 size = bounds.WorldScale();
  // Both sizes are divisors below, so a near-zero one is refused before any tween starts.
  if (std::fabs(size.x) < 1e-12f || std::fabs(size.y) < 1e-12f)
    throw eng::ArgumentError("VisualBoundsExtentions::MoveTo: the bounds of '" + bounds.gameObject().name() +
                             "' have no width or height, so no scale fits them into '" +
                             destination.gameObject().name() + "'; give its VisualBounds a size");
  const eng::Vec2 target = destination.WorldScale();
  // A 2 by 4 rectangle going into 6 by 8 has ratios 3 and 2; k = 2 makes it 4 by 8, which fits.
  const float k = std::min(target.x / size.x, target.y / size.y);
  eng::Transform& t = bounds.transform();
  const eng::Vec3 position = t.position();
  // The object's position may lie off its rectangle's centre, and scaling stretches that gap by k.
  // With offset (1, 0), k = 2 and destination centre (5, 0), the object must end at (7, 0).
  const eng::Vec2 offset = position.xy() - bounds.Center();
  const eng::Vec2 landed = destination.Center() + offset * k;
  return eng::Tween::Sequence()
      .Append(eng::Tween::Scale(t, t.localScale() * k, moveTime).SetEase(ease))
      .Join(eng::Tween::Move(t, eng::Vec3(landed, position.z), moveTime).SetEase(ease))
      .SetTarget(&t);
}

eng::TweenHandle VisualBoundsExtentions::MoveTo(VisualBounds& bounds, eng::Vec2 point, float moveTime) {
  eng::Transform& t = bounds.transform();
  const eng::Vec3 position = t.position();
  // Without scaling the gap to the centre stays constant, so shifting by the centre's distance is
  // enough.
  const eng::Vec2 moved = position.xy() + (point - bounds.Center());
  return eng::Tween::Move(t, eng::Vec3(moved, position.z), moveTime);
}

}  // namespace nautilo
