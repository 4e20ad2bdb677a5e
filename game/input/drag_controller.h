#pragma once
// DragController: the input half of the drag framework. A small state
// machine over InputController's events: a press whose top-most collider
// (Util::GetTopColliderOrNull) is one of draggableItems picks it up; every
// drag event, of any finger, moves it halfway toward the picking finger's
// world point; any release drops it. One object at a time.
//
// Not the object side: what a pick-up or a drop looks like (order, sprite,
// pose, snap-back) is DragItem's; whether a drop was right is DragGame's.
//
// Subscribed to the pointer source while enabled (making it on demand).
// Disabled while carrying, it stays Dragging without input and resumes when
// enabled again. Main thread only; everything runs inside the pointer
// source's events.
#include <memory>
#include <span>
#include <vector>

#include "eng/event/event.h"
#include "eng/physics/physics.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "game/input/drag_event_data.h"
#include "game/input/pointer_info.h"

namespace nautilo {

class DragController : public eng::Component {
public:
  // Paused is never entered by the controller itself.
  enum class EDragState { Normal = 0, Dragging = 1, Paused = 2 };

  DragController() { wantsUpdates_ = false; }

  // The colliders that may be picked up (duplicates allowed).
  std::vector<eng::Handle<eng::Collider2D>> draggableItems;

  EDragState state() const { return _state; }
  // The pick-up in progress, or nullptr.
  const std::shared_ptr<DragEventData>& currentDragData() const { return _currentDragData; }
  // currentDragData's collider and pointer (nullptr without a pick-up).
  eng::Collider2D* currentDragItem() const;
  PointerActionInfo* dragPointer() const;

  // (old state, new state), on every change.
  eng::Event<EDragState, EDragState> stateChanged{"DragController.stateChanged"};
  eng::Event<const DragEventData&> itemSelected{"DragController.itemSelected"};
  eng::Event<const DragEventData&> itemDeSelected{"DragController.itemDeSelected"};

  void AddDraggingItem(eng::Collider2D* item);
  void AddDraggingItems(std::span<eng::Collider2D* const> items);
  // Removes the first occurrence.
  void RemoveDraggingItem(eng::Collider2D* item);
  void RemoveAllItems();
  bool IsDraggable(const eng::Collider2D* item) const;

  // Hands `item` to `pointer` at once, without a press test (in any state:
  // a game that selects while carrying replaces the carried pick-up).
  void SelectItem(eng::Collider2D* item, PointerActionInfo& pointer);
  // Lets go of the carried object (itemDeSelected); nothing without one.
  void CancelDrag();

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  void OnPressed(PointerActionInfo& pointer);
  void OnDragged(PointerActionInfo& pointer);
  void OnReleased(PointerActionInfo& pointer);
  void ChangeState(EDragState next);

  EDragState _state = EDragState::Normal;
  std::shared_ptr<DragEventData> _currentDragData;
};

}  // namespace nautilo
