/*
 * Restarts a record's press state; current position, previous position and delta are left to the
 * caller.
 */
#include "game/input/pointer_info.h"

namespace nautilo {

void PointerActionInfo::ResetPress(eng::Vec2 position, float now, bool overUI) {
  startPosition = position;
  startTime = now;
  startedOverUI = overUI;
  totalMovement = 0;
  isDrag = isHold = wasHold = false;
  flickVelocity = {};
}

}  // namespace nautilo
