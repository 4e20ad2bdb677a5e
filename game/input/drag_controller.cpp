#include "game/input/drag_controller.h"

#include <algorithm>

#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"
#include "game/core/util.h"
#include "game/input/input_controller.h"
#include "game/input/pointer_extension_method.h"

namespace nautilo {

namespace {

eng::Vec3 WorldPoint(PointerActionInfo& pointer) {
  return eng::Vec3(PointerExtensionMethod::WrapPointer(pointer).worldPosition, 0);
}

}  // namespace

eng::Collider2D* DragController::currentDragItem() const {
  return _currentDragData ? _currentDragData->dragObj.get() : nullptr;
}

PointerActionInfo* DragController::dragPointer() const {
  return _currentDragData ? _currentDragData->dragPointer.get() : nullptr;
}

void DragController::AddDraggingItem(eng::Collider2D* item) { draggableItems.emplace_back(item); }

void DragController::AddDraggingItems(std::span<eng::Collider2D* const> items) {
  for (eng::Collider2D* item : items) AddDraggingItem(item);
}

void DragController::RemoveDraggingItem(eng::Collider2D* item) {
  auto it = std::find(draggableItems.begin(), draggableItems.end(), eng::Handle<eng::Collider2D>(item));
  if (it != draggableItems.end()) draggableItems.erase(it);
}

void DragController::RemoveAllItems() { draggableItems.clear(); }

bool DragController::IsDraggable(const eng::Collider2D* item) const {
  return item && std::find(draggableItems.begin(), draggableItems.end(), eng::Handle<eng::Collider2D>(item)) !=
                     draggableItems.end();
}

void DragController::SelectItem(eng::Collider2D* item, PointerActionInfo& pointer) {
  _currentDragData = std::make_shared<DragEventData>(item, pointer.shared());
  ChangeState(EDragState::Dragging);
  // Hold the data: a handler may drop it (CancelDrag) while the others run.
  const std::shared_ptr<DragEventData> data = _currentDragData;
  itemSelected.Invoke(*data);
}

void DragController::CancelDrag() {
  if (!_currentDragData) return;
  const std::shared_ptr<DragEventData> data = std::move(_currentDragData);
  _currentDragData = nullptr;
  ChangeState(EDragState::Normal);
  itemDeSelected.Invoke(*data);
}

void DragController::OnEnable() {
  InputController* source = InputController::Instance();
  source->pressed.Add(this, &DragController::OnPressed);
  source->dragged.Add(this, &DragController::OnDragged);
  source->released.Add(this, &DragController::OnReleased);
}

void DragController::OnDisable() {
  // Never make the pointer source just to leave it (at shutdown it may be gone).
  InputController* source = Singleton<InputController>::Instance();
  if (!source) return;
  source->pressed.Remove(this, &DragController::OnPressed);
  source->dragged.Remove(this, &DragController::OnDragged);
  source->released.Remove(this, &DragController::OnReleased);
}

void DragController::OnPressed(PointerActionInfo& pointer) {
  if (_state != EDragState::Normal) return;
  // Only the top-most collider counts: a draggable one lying under something
  // else is covered, and a press on the cover picks up nothing.
  eng::Collider2D* top = Util::GetTopColliderOrNull(WorldPoint(pointer));
  if (IsDraggable(top)) SelectItem(top, pointer);
}

void DragController::OnDragged(PointerActionInfo& /*pointer*/) {
  if (_state != EDragState::Dragging || !_currentDragData) return;
  // Every finger's drag moves the item, always toward the picking finger.
  eng::Collider2D* item = _currentDragData->dragObj.get();
  if (!item) return;  // destroyed while carried; the next release drops it
  eng::Transform& t = item->transform();
  t.set_position(eng::Vec3::Lerp(t.position(), WorldPoint(*_currentDragData->dragPointer), 0.5f));
}

void DragController::OnReleased(PointerActionInfo& /*pointer*/) {
  // Any finger's release drops, so a second finger lifting lets go too.
  if (_state == EDragState::Dragging) CancelDrag();
}

void DragController::ChangeState(EDragState next) {
  if (next == _state) return;
  const EDragState old = _state;
  _state = next;
  stateChanged.Invoke(old, next);
}

}  // namespace nautilo
