#pragma once
// The systems of other engine modules the game runs with, in install order.
#include <vector>

#include "eng/app/app.h"

namespace nautilo {

std::vector<eng::SystemInstaller> GameSystems();

}  // namespace nautilo
