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

// Registers nothing: loads the requested scene (an unknown name is logged and
// the entry scene "Intro" loads instead), or the entry scene. A started-at
// scene first gets the one-time start-up the entry scene's DataInitializer
// gives (the native identifiers, the frame rate, the language, the tween
// pools' reserve), without loading the entry scene.
void LoadStartScene();

}  // namespace nautilo
