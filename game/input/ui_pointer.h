#pragma once
// UIPointer: a pointer record with the world point under it, built by
// PointerExtensionMethod::WrapPointer from the main camera at that moment.
// A fresh value on every call: it does not follow the pointer.
// Main thread only.
#include <memory>
#include <vector>

#include "eng/core/math.h"
#include "eng/physics/physics.h"
#include "eng/render/camera.h"
#include "game/input/pointer_info.h"

namespace nautilo {

class UIPointer {
public:
  // The wrapped record (empty for one that no shared_ptr owns).
  std::shared_ptr<PointerInfo> pointer;
  // The main camera's ray through the pointer's screen position.
  eng::Ray ray;
  // The world point under the pointer (x and y of the camera's screen-to-world).
  eng::Vec2 worldPosition;

  // Every 2D collider the ray hits: with the 2D camera looking down the
  // depth axis, those containing worldPosition, in the physics query's order.
  std::vector<eng::RaycastHit2D> RaycastHits() const;
};

}  // namespace nautilo
