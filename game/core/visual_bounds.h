#pragma once
// VisualBounds: a hand-set hit rectangle on an object. Hit tests that pick
// the top-most object under a point rank an object whose rectangle contains
// the point above every object whose rectangle does not (or that has none).
//
// Not a collider and not drawn: it only answers "does this point lie inside
// the rectangle". The rectangle is axis-aligned in the world: its size is
// `scale` times the object's own local scale, its centre the object's world
// position plus `offset` times that local scale. A parent's scale and any
// rotation do not change it; hand-set numbers mean what they say on screen.
// Read at the time of each call. Main thread only.
#include "eng/core/math.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct VisualBoundsSettings {
  // Centre of the rectangle from the object's position, in local-scale units.
  eng::Vec2 offset{0, 0};
  // Width and height of the rectangle, in local-scale units.
  eng::Vec2 scale{1, 1};
};

class VisualBounds : public eng::WithSettings<eng::Component, VisualBoundsSettings> {
public:
  VisualBounds() { wantsUpdates_ = false; }

  // `offset` times the object's local scale, per axis.
  eng::Vec2 WorldOffset() const;
  // `scale` times the object's local scale, per axis (negative on a mirrored axis).
  eng::Vec2 WorldScale() const;
  // The object's world (x, y) plus WorldOffset().
  eng::Vec2 Center() const;
  // True when the world point lies inside the rectangle, edges included. A
  // mirrored axis (negative scale) keeps its extent.
  bool Contains(eng::Vec2 worldPoint) const;
};

}  // namespace nautilo
