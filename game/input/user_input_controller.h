#pragma once
// UserInputController: routes InputController's presses and releases to the
// enabled UserInput components. A press over a UI element goes to no
// object; otherwise it goes to every input whose box holds the pointer's
// world point, top priority first, until one with isBlock took it. A
// release goes to every input that the pointer pressed, wherever it is now.
//
// The list is kept in priority order (UserInput::CompareTo) and sorted only
// when an input registers, so a changed sorting order or an added
// VisualBounds counts from the next registration of any input. Equal inputs
// keep their registration order.
//
// Run-long (PersistentSingleton), made by the first registration; it listens
// to InputController (making it) for its whole life. Main thread only.
#include <vector>

#include "game/core/singleton.h"
#include "game/input/pointer_info.h"

namespace nautilo {

class UserInput;

class UserInputController : public PersistentSingleton<UserInputController> {
public:
  UserInputController() { wantsUpdates_ = false; }

  // Registered inputs, in priority order.
  const std::vector<UserInput*>& inputs() const { return _inputs; }

  void AddUserInput(UserInput* input);
  void RemoveUserInput(UserInput* input);

  // The handlers of InputController.pressed and .released.
  void OnPressed(PointerActionInfo& pointer);
  void OnReleased(PointerActionInfo& pointer);

protected:
  void OnCreate() override;

private:
  // Every registered input is enabled, so OnDisable removes it before it can
  // be freed: plain pointers are safe here. The walks hold handles, since a
  // handler may destroy objects.
  std::vector<UserInput*> _inputs;
};

}  // namespace nautilo
