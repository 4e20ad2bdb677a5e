#pragma once
// VisualBoundsExtentions: moves an object so that its VisualBounds rectangle
// lands on another rectangle or point (the fitting of a dragged piece into
// its slot). Centre and size are VisualBounds::Center and WorldScale, as the
// hit tests see them.
//
// Not a layout tool: it only starts tweens (game time) on the object's
// transform, which end silently if the object is destroyed. Main thread only.
#include "eng/core/math.h"
#include "eng/tween/ease.h"
#include "eng/tween/tween_handle.h"

namespace nautilo {

class VisualBounds;

class VisualBoundsExtentions {
public:
  VisualBoundsExtentions() = delete;

  // Scales the object by k = the smaller of the destination's width and
  // height ratios to this rectangle (so it fits inside) and moves it so its
  // rectangle's centre lands on the destination's centre, both over
  // `moveTime` with `ease`. Throws ArgumentError when this rectangle has no
  // width or no height (there is nothing to scale).
  static eng::SequenceHandle MoveTo(VisualBounds& bounds, const VisualBounds& destination, float moveTime,
                                    eng::Ease ease);
  // Moves the object so its rectangle's centre lands on `point`.
  static eng::TweenHandle MoveTo(VisualBounds& bounds, eng::Vec2 point, float moveTime);
};

}  // namespace nautilo
