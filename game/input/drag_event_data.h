#pragma once
// DragEventData: one pick-up of the drag framework: the collider that was
// picked up and the pointer that picked it up. Made by DragController when
// an item is selected and handed to every subscriber of its events and of
// DragGame's; the same object stays DragController::currentDragData() for
// the whole carry.
//
// Both fields may be kept across frames: the collider as a handle (none once
// its object is destroyed), the pointer as a shared_ptr (a record whose
// finger has lifted stays valid, and no later touch takes its address).
// Main thread only.
#include <memory>
#include <utility>

#include "eng/physics/physics.h"
#include "eng/scene/object.h"
#include "game/input/pointer_info.h"

namespace nautilo {

class DragEventData {
public:
  DragEventData(eng::Handle<eng::Collider2D> dragObj, std::shared_ptr<PointerActionInfo> dragPointer)
      : dragObj(dragObj), dragPointer(std::move(dragPointer)) {}

  eng::Handle<eng::Collider2D> dragObj;
  std::shared_ptr<PointerActionInfo> dragPointer;
};

}  // namespace nautilo
