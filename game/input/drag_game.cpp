/*
 * Registers drag items with a controller it creates, then follows each carry from pick-up to
 * verdict. The controller's selection events arrive in OnItemSelected and OnItemDeSelected, which
 * set the item's state and raise the game's own events. The subclass's CheckIsSuccess decides the
 * outcome, both at a drop and, if enabled, on each frame of a carry. The controller keeps the
 * colliders that can be picked up while curDraggableItems keeps the items, so adding and removing
 * must go through the methods that update both.
 */
#include "game/input/drag_game.h"

#include <algorithm>

#include "eng/render/sprite_tweens.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"
#include "game/core/velmo_extension_method.h"
#include "game/input/pointer_extension_method.h"

namespace nautilo {

void DragGame::Awake() {
  DragController* controller = gameObject().AddComponent<DragController>();
  _dragController = controller;
  controller->itemSelected.Add(this, &DragGame::OnItemSelected);
  controller->itemDeSelected.Add(this, &DragGame::OnItemDeSelected);

  for (const eng::Handle<DragItem>& h : dragItems)
    if (DragItem* item = h.get()) AddItem(*item);

  if (shufflePosition) {
    // The start places of the first n configured items, dealt out anew to
    // the n registered ones.
    std::vector<eng::Vec3> positions;
    // Empty handles are skipped here just as they were at registration, so four entries with one
    // empty give three positions for three items. The positions are collected before any item
    // moves, or a later read could pick up a place already dealt out.
    for (size_t i = 0; i < dragItems.size() && positions.size() < curDraggableItems.size(); ++i)
      if (DragItem* item = dragItems[i].get()) positions.push_back(item->transform().position());
    VelmoExtensionMethod::Shuffle(positions);
    for (size_t i = 0; i < positions.size(); ++i)
      if (DragItem* item = curDraggableItems[i].get()) item->transform().set_position(positions[i]);
  }
}

void DragGame::OnEnable() {
  if (DragController* c = _dragController.get()) c->set_enabled(true);
}

void DragGame::OnDisable() {
  // The event subscriptions from Awake stay in place; disabling the controller is what cuts off
  // pointer input. A carry in progress is neither dropped nor judged here.
  if (DragController* c = _dragController.get()) c->set_enabled(false);
}

void DragGame::Update() {
  if (!checkWhileDragging) return;
  DragController* c = _dragController.get();
  if (!c || c->state() != DragController::EDragState::Dragging || !c->currentDragData()) return;
  // Only Success ends the carry early; Wrong and Fail let it go on. CancelDrag leads to
  // OnItemDeSelected, which calls CheckIsSuccess again and does the placing, so a judge must give
  // the same answer twice in a row and should not change state when asked.
  if (CheckIsSuccess(*c->currentDragData()) == ESuccessType::Success) c->CancelDrag();
}

void DragGame::AddItem(DragItem& item) {
  if (DragController* c = _dragController.get()) c->AddDraggingItem(item.ClickRange());
  curDraggableItems.emplace_back(&item);
}

void DragGame::RemoveItem(DragItem& item) {
  // Stops later pick-ups only: an item being carried stays in the finger and is still judged when
  // dropped, but by then GetIndexOfDragItem returns -1 for it.
  if (DragController* c = _dragController.get()) c->RemoveDraggingItem(item.ClickRange());
  auto it = std::find(curDraggableItems.begin(), curDraggableItems.end(), eng::Handle<DragItem>(&item));
  if (it != curDraggableItems.end()) curDraggableItems.erase(it);
}

void DragGame::RemoveAllItems() {
  if (DragController* c = _dragController.get()) c->RemoveAllItems();
  curDraggableItems.clear();
}

void DragGame::SelectItem(DragItem& item, PointerActionInfo& pointer) {
  if (DragController* c = _dragController.get()) c->SelectItem(item.ClickRange(), pointer);
}

int DragGame::GetIndexOfDragItem(const DragItem* item) const {
  if (!item) return -1;
  auto it = std::find(curDraggableItems.begin(), curDraggableItems.end(), eng::Handle<DragItem>(item));
  return it == curDraggableItems.end() ? -1 : static_cast<int>(it - curDraggableItems.begin());
}

void DragGame::AppearItem(EItemAppearType type) { SetAlpha(1, type); }
void DragGame::DisappearItem(EItemAppearType type) { SetAlpha(0, type); }

void DragGame::SetAlpha(float alpha, EItemAppearType type) {
  // Must return before the loop, whose else branch would fade the sprites for any type other than
  // Instantly.
  if (type == EItemAppearType::UpDown) return;
  for (eng::SpriteRenderer* renderer : GetRenderObjects()) {
    if (type == EItemAppearType::Instantly) VelmoExtensionMethod::SetAlpha(*renderer, alpha);
    else eng::Tween::Fade(*renderer, alpha, 1.0f);
  }
}

std::vector<eng::SpriteRenderer*> DragGame::GetRenderObjects() const {
  std::vector<eng::SpriteRenderer*> out;
  for (const eng::Handle<DragItem>& h : curDraggableItems)
    if (const DragItem* item = h.get())
      for (eng::SpriteRenderer* r : item->gameObject().GetComponentsInChildren<eng::SpriteRenderer>(true))
        out.push_back(r);
  if (const eng::GameObject* panel = itemBackPanel.get())
    if (eng::SpriteRenderer* r = panel->GetComponent<eng::SpriteRenderer>()) out.push_back(r);
  return out;
}

eng::Vec3 DragGame::PointerWorldPoint(const DragEventData& data) {
  return eng::Vec3(PointerExtensionMethod::WrapPointer(*data.dragPointer).worldPosition, 0);
}

DragItem* DragGame::ItemOf(const DragEventData& data) {
  const eng::Collider2D* c = data.dragObj.get();
  return c ? c->GetComponent<DragItem>() : nullptr;
}

void DragGame::OnItemSelected(const DragEventData& data) {
  DragItem* item = ItemOf(data);
  if (!item) return;
  if (item->DragState() != DragItem::EDragState::Normal) {
    // Caught again while it glides back: the controller carries it, but the
    // leftover glide and its timer must not pull it from the finger or reset
    // it. No game event: the pick-up already was one; the drop is judged.
    if (item->DragState() == DragItem::EDragState::DragFail) item->CancelSnapBack();
    return;
  }
  // Set before the event, so subscribers already see the item in Drag with its reactions run.
  item->SetDragState(DragItem::EDragState::Drag);
  itemSelected.Invoke(data);
}

void DragGame::OnItemDeSelected(const DragEventData& data) {
  DragItem* item = ItemOf(data);
  if (!item) return;  // its object was destroyed while carried: nothing to judge
  // The controller has cleared its current drag data by now, so the verdict rests on the passed
  // data, which keeps the pointer record alive.
  switch (CheckIsSuccess(data)) {
    case ESuccessType::Fail:
      item->SetDragState(DragItem::EDragState::DragFail);
      itemFail.Invoke(data);
      break;
    case ESuccessType::Wrong:
      item->SetDragState(DragItem::EDragState::DragFail);
      itemWrong.Invoke(data);
      break;
    case ESuccessType::Success:
      item->SetDragState(DragItem::EDragState::DragComplete);
      // Only the controller forgets the item; it stays in curDraggableItems so the other indexes
      // hold. With items 0, 1 and 2, placing item 0 leaves item 2 at index 2, which the judges
      // rely on.
      if (DragController* c = _dragController.get()) c->RemoveDraggingItem(item->ClickRange());
      itemSuccess.Invoke(data);
      break;
  }
  itemDeSelected.Invoke(data);
}

}  // namespace nautilo
