#include "systems.h"

#include "eng/tween/tweens.h"

namespace nautilo {

// The composition root's list: each entry installs one module's frame hooks
// and returns the object that keeps it alive (or nullptr when the module
// keeps its own state). The core (clock, input, rendering) is in place when
// these run; they are torn down in reverse order before it. Audio, HTTP
// polling, physics steps, clips, skeletons, keyframes and scene loading join
// here as their modules land.
std::vector<eng::SystemInstaller> GameSystems() {
  std::vector<eng::SystemInstaller> systems;
  systems.push_back({"tweens", [](eng::App& app) -> std::unique_ptr<eng::AppSystem> {
                       eng::InstallTweens(app.engine());
                       return nullptr;
                     }});
  return systems;
}

}  // namespace nautilo
