/*
 * Judges a drop by using the item's index to find its own target box.
 */
#include "game/input/drag_game_one_to_one.h"

namespace nautilo {

DragGame::ESuccessType DragGame_OneToOne::CheckIsSuccess(const DragEventData& data) {
  const int index = GetIndexOfDragItem(ItemOf(data));
  // An unregistered item has index -1, which must be caught before the cast to size_t makes it
  // huge.
  if (index < 0 || index >= static_cast<int>(successRanges.size())) return ESuccessType::Fail;
  const eng::Collider2D* target = successRanges[static_cast<size_t>(index)].get();
  return target && target->bounds().Contains2D(PointerWorldPoint(data).xy()) ? ESuccessType::Success
                                                                             : ESuccessType::Fail;
}

}  // namespace nautilo
