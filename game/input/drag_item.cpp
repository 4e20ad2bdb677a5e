/*
 * Keeps one item's drag state and runs a list of reactions whenever that state is set. Start
 * builds the list from the settings, capturing the resting order and sprite, and SetDragState
 * passes each state through it before telling subscribers.
 */
#include "game/input/drag_item.h"

#include "eng/core/log.h"
#include "eng/render/sorting_group.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/game_object.h"
#include "game/presentation/act_by_drag_state.h"

namespace nautilo {

DragItem::DragItem() { wantsUpdates_ = false; }
// Defined here because the header only forward-declares ActByDragState, and destroying the
// unique_ptr list needs the full type.
DragItem::~DragItem() = default;

eng::Collider2D* DragItem::ClickRange() {
  if (!_clickRange) _clickRange = GetComponent<eng::Collider2D>();
  return _clickRange.get();
}

void DragItem::Start() {
  // Until Start has filled this list, SetDragState changes the state and raises the event but runs
  // no reaction.
  _changesByState.clear();
  if (changeSortingOrder) {
    const eng::SortingGroup* group = GetComponent<eng::SortingGroup>();
    if (!group)
      eng::Log::Warning("DragItem on '" + gameObject().name() + "' changes its sorting order but has no SortingGroup");
    _changesByState.push_back(
        std::make_unique<ChangeDragItemOrderByState>(this, group ? group->sortingOrder() : 0, dragOrder));
  }
  if (changeSprite) {
    const eng::SpriteRenderer* renderer = GetComponent<eng::SpriteRenderer>();
    if (!renderer)
      eng::Log::Warning("DragItem on '" + gameObject().name() + "' changes its sprite but has no SpriteRenderer");
    _changesByState.push_back(
        std::make_unique<ChangeDragItemSpriteByState>(this, renderer ? renderer->sprite() : nullptr, dragSprite));
  }
  if (changeTransform)
    _changesByState.push_back(std::make_unique<ChangeDragItemTransformByState>(this, dragTransformData));
}

void DragItem::SetDragState(EDragState state) {
  for (const auto& change : _changesByState) change->Action(state);
  // Without changeTransform, DragFail runs the reactions for DragFail and then for Normal, but
  // stateChanged is raised once, with Normal.
  if (state == EDragState::Normal || state == EDragState::Drag || changeTransform) {
    _dragState = state;
    stateChanged.Invoke(state);
    return;
  }
  // Without a snap-back there is nothing to show in DragComplete or
  // DragFail: straight on to Normal.
  SetDragState(EDragState::Normal);
}

void DragItem::CancelSnapBack() {
  for (const auto& change : _changesByState) change->Stop();
}

}  // namespace nautilo
