#pragma once
// The common start of the app's executables (the game, the sandbox): the
// command line, the sorting layers, the App with the game's systems, then
// `buildScene`, then the run. Returns the process's exit status.
#include <functional>

namespace nautilo {

int RunApp(int argc, char** argv, const char* defaultName, const std::function<void()>& buildScene);

}  // namespace nautilo
