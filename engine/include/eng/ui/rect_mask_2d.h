#pragma once
// RectMask2D: clips the graphics below its object to its rect (an
// axis-aligned screen rectangle, the bounding box of the rect's corners),
// for drawing and for raycasts: a scrolled-out item can neither be seen nor
// pressed. Masks nest by intersection. Read by Canvas.
#include "eng/scene/component.h"

namespace eng {

class RectMask2D : public Component {
public:
  RectMask2D() { wantsUpdates_ = false; }
};

}  // namespace eng
