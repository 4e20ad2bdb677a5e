#pragma once
// PointerExtensionMethod: static operations on pointer records: wrapping
// one with its world point, the over-UI test with the UI system's pointer
// ids, and the top collider under a pointer.
// Main thread only.
#include "eng/physics/physics.h"
#include "game/input/pointer_info.h"
#include "game/input/ui_pointer.h"

namespace nautilo {

class PointerExtensionMethod {
public:
  PointerExtensionMethod() = delete;

  // The record with the main camera's ray through its current position and
  // the world point there (depth 0). Without a main camera the screen
  // position stands for the world point, as the input script does.
  static UIPointer WrapPointer(PointerInfo& pointerInfo);

  // Whether the UI system has a raycast target under the pointer, asked
  // with its id there: -1 for the cursor, -1 - mouseButtonId for a mouse
  // button, touchId for a touch. False without an event system. Any other
  // record (or none) is an ArgumentError.
  static bool IsOverUI(const PointerInfo* pointerInfo);
  static bool IsOverUI(const PointerInfo& pointerInfo) { return IsOverUI(&pointerInfo); }
  // The UI system's pointer id of a record; ArgumentError as above.
  static int UIPointerId(const PointerInfo* pointerInfo);

  // One of the colliders under the pointer, by the rule of
  // Util::GetTopCollider (visibly inside its VisualBounds first, then the
  // higher sorting layer, then the higher order; ties keep the earlier).
  // nullptr when nothing is hit.
  static eng::Collider2D* GetTopColliderOrNull(const UIPointer& pointer);
};

}  // namespace nautilo
