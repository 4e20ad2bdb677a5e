/*
 * Judges a drop by position first and by item second, so a miss is a Fail whichever item was
 * carried.
 */
#include "game/input/drag_game_one_target.h"

#include <algorithm>

namespace nautilo {

DragGame::ESuccessType DragGame_OneTarget::CheckIsSuccess(const DragEventData& data) {
  const eng::Collider2D* target = successRange.get();
  if (!target || !target->bounds().Contains2D(PointerWorldPoint(data).xy())) return ESuccessType::Fail;
  const int index = GetIndexOfDragItem(ItemOf(data));
  // With 0 and 2 listed, item 1 dropped inside is Wrong.
  const bool listed =
      std::find(successItemIndexes.begin(), successItemIndexes.end(), index) != successItemIndexes.end();
  return listed ? ESuccessType::Success : ESuccessType::Wrong;
}

}  // namespace nautilo
