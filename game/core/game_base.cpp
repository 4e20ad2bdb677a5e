/*
 * Switches a step's object on and off and reports its completion; Activate rearms the guard that
 * Complete sets.
 */
#include "game/core/game_base.h"

#include "eng/core/log.h"
#include "eng/scene/game_object.h"

namespace nautilo {

void GameBase::Activate() {
  completeCalled_ = false;
  gameObject().SetActive(true);
}

void GameBase::DeActivate() { gameObject().SetActive(false); }

void GameBase::Complete() {
  if (completeCalled_) {
    eng::Log::Warning("GameBase: step '" + gameObject().name() +
                      "' completed again before it was activated again; ignored");
    return;
  }
  // Set before the callback, so a nested Complete is ignored.
  completeCalled_ = true;
  isComplete_ = true;
  if (complete) complete();
}

}  // namespace nautilo
