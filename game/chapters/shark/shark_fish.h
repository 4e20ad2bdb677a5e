#pragma once
// SharkFish: one fish of the rescue game's school, on the root of the fish
// template beside its InteractableObject, clip and collider. `userInput` (its
// tap area) is taken from its own object on creation.
//
// Rescue() marks it rescued and retires its tap area for good: a fish rising
// in its bubble is no longer a fish to rescue, and a tap on it falls through
// to the play field. Main thread only.
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "game/input/user_input.h"

namespace nautilo {

class SharkFish : public eng::Component {
public:
  SharkFish() { wantsUpdates_ = false; }

  eng::Handle<UserInput> userInput;

  bool IsRescued() const { return _isRescued; }
  void Rescue();

protected:
  void Awake() override;

private:
  bool _isRescued = false;
};

}  // namespace nautilo
