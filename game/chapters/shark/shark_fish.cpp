/*
 * Takes the fish's input from its own object in Awake; Rescue sets a flag nothing here clears and
 * disables that input.
 */
#include "game/chapters/shark/shark_fish.h"

#include "eng/scene/game_object.h"

namespace nautilo {

void SharkFish::Awake() { userInput = GetComponent<UserInput>(); }

void SharkFish::Rescue() {
  _isRescued = true;
  if (UserInput* in = userInput.get()) in->set_enabled(false);
}

}  // namespace nautilo
