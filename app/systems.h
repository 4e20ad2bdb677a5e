#pragma once
// The systems of other engine modules the game runs with, in install order.
#include <vector>

#include "eng/app/app.h"

namespace nautilo {

struct GameSystemsOptions {
  // Run the bundled dev server in-process when the build settings ask for it
  // ("embeddedServer"); --no-embedded-server clears this.
  bool embeddedServer = true;
};

std::vector<eng::SystemInstaller> GameSystems(GameSystemsOptions choices = {});

}  // namespace nautilo
