#pragma once
// VisualBounds: a hand-set hit rectangle on an object. Hit tests that pick
// the top-most object under a point rank an object whose rectangle contains
// the point above every object whose rectangle does not (or that has none).
//
// Not a collider and not drawn: it only answers "does this point lie inside
// the rectangle". The rectangle is in the object's local space and follows
// its transform (position, rotation, scale) as it is at the time of the call.
// Main thread only.
#include "eng/core/math.h"
#include "eng/scene/component.h"

namespace nautilo {

class VisualBounds : public eng::Component {
public:
  VisualBounds() { wantsUpdates_ = false; }

  // Local-space rectangle (lower-left corner and size), around the pivot.
  eng::Rect rect{-0.5f, -0.5f, 1.0f, 1.0f};

  // The world-space box around the transformed rectangle.
  eng::Rect WorldRect() const;
  // True when the world point lies inside WorldRect() (edges included).
  bool Contains(eng::Vec2 worldPoint) const;

  void CopySettingsFrom(const eng::Component& source) override;
};

}  // namespace nautilo
