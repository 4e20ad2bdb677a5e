#pragma once
// The common start of the app's executables (the game, the sandbox): the
// command line, the sorting layers, the App with the game's systems, then
// `buildScene`, then the run. Returns the process's exit status.
#include <functional>
#include <string>

namespace nautilo {

int RunApp(int argc, char** argv, const char* defaultName, const std::function<void()>& buildScene);

// `--start-scene NAME` of the command line ("" without it), for buildScene:
// play-throughs and demos start at a named scene instead of the entry.
const std::string& RequestedStartScene();

}  // namespace nautilo
