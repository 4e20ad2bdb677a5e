/*
 * Runs an action timer and a shorter lock-out timer side by side to pace presses. Press starts an
 * action when the action timer is idle, or else sets a flag for one follow-up; the end of the
 * action timer raises onActionEnd and then spends that flag. PlayAction restarts both timers
 * together.
 */
#include "game/input/user_input_continuous.h"

#include <algorithm>

#include "eng/scene/game_object.h"
#include "game/presentation/timer.h"

namespace nautilo {

// With the defaults this is 0.667 - 0.5 = 0.167 seconds; an actionTime below 0.5 gives 0 instead
// of a negative length.
float UserInput_Continuous::disableTime() const { return std::max(0.0f, actionTime - _enableTime); }

void UserInput_Continuous::Awake() {
  UserInput::Awake();
  auto makeTimer = [this](float length) {
    Timer* t = gameObject().AddComponent<Timer>();
    t->MaxTime = length;
    t->CurTime = length;  // idle: Progress 0
    return t;
  };
  _actionTimer = makeTimer(actionTime);
  _clickDisableTimer = makeTimer(disableTime());
}

void UserInput_Continuous::OnEnable() {
  UserInput::OnEnable();
  if (Timer* t = _actionTimer.get()) t->onTimerEnd.Add(this, &UserInput_Continuous::OnActionTimerEnd);
  if (Timer* t = _clickDisableTimer.get()) t->onTimerEnd.Add(this, &UserInput_Continuous::OnClickDisableTimerEnd);
}

void UserInput_Continuous::OnDisable() {
  UserInput::OnDisable();
  if (Timer* t = _actionTimer.get()) t->onTimerEnd.Remove(this, &UserInput_Continuous::OnActionTimerEnd);
  if (Timer* t = _clickDisableTimer.get()) t->onTimerEnd.Remove(this, &UserInput_Continuous::OnClickDisableTimerEnd);
}

void UserInput_Continuous::Press(PointerActionInfo& pointer) {
  UserInput::Press(pointer);
  if (!_clickable) return;
  Timer* action = _actionTimer.get();
  if (!action) return;
  // Progress 0 means idle, the state that Awake and OnActionTimerEnd set up through CurTime =
  // MaxTime.
  if (action->Progress() == 0) Success();
  else _existNextAction = true;
}

void UserInput_Continuous::Success() {
  onSuccess.Invoke(UserInputEventData{this, nullptr});
  PlayAction();
}

void UserInput_Continuous::PlayAction() {
  if (Timer* t = _actionTimer.get()) t->StartTimer();
  // Must be false before the lock-out timer starts, because that timer's end sets it true again.
  _clickable = false;
  _existNextAction = false;
  if (Timer* t = _clickDisableTimer.get()) t->StartTimer();
}

void UserInput_Continuous::OnClickDisableTimerEnd() { _clickable = true; }

void UserInput_Continuous::OnActionTimerEnd() {
  onActionEnd.Invoke(UserInputEventData{this, nullptr});
  if (Timer* t = _actionTimer.get()) t->CurTime = t->MaxTime;
  if (_existNextAction) Success();
}

}  // namespace nautilo
