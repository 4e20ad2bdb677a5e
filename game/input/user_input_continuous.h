#pragma once
// UserInput_Continuous: a UserInput that turns presses into timed actions.
// A press while idle starts an action (onSuccess) of actionTime seconds. For
// the first disableTime seconds of an action presses are ignored; after
// that one press queues one follow-up, which starts the moment the action
// ends (onActionEnd). onPressed fires for every press it is given.
//
// Counts on game time (two Timers on its own object), so it stands still
// while the game is paused. The lock-out length is taken once, on
// creation. Main thread only.
#include "eng/event/event.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "game/input/user_input.h"

namespace nautilo {

class Timer;

// What an instance of a template inherits (eng/scene/settings.h).
struct UserInputContinuousSettings {
  // Seconds one action lasts (serialized setting).
  float actionTime = 0.667f;
};

class UserInput_Continuous : public eng::WithSettings<UserInput, UserInputContinuousSettings> {
public:
  // actionTime - _enableTime, at least 0: seconds after an action starts
  // during which presses are ignored.
  float disableTime() const;

  // An action starts / ended (the data carries no pointer).
  eng::Event<const UserInputEventData&> onSuccess{"UserInput_Continuous.onSuccess"};
  eng::Event<const UserInputEventData&> onActionEnd{"UserInput_Continuous.onActionEnd"};

  void Press(PointerActionInfo& pointer) override;

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  void Success();
  void PlayAction();
  void OnActionTimerEnd();
  void OnClickDisableTimerEnd();

  // Seconds before the end of an action from which a press is taken.
  float _enableTime = 0.5f;
  eng::Handle<Timer> _actionTimer;
  eng::Handle<Timer> _clickDisableTimer;
  bool _clickable = true;
  bool _existNextAction = false;
};

}  // namespace nautilo
