/*
 * Turns a command line into a running App and chooses the scene it opens with. RunApp takes out
 * the flags the engine does not know, passes the rest to the engine's parser, and calls buildScene
 * only once the App and its systems stand. The requested scene name is kept in a function static,
 * which is how LoadStartScene, called from inside buildScene, sees what RunApp read.
 */
#include "run_app.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "content/scenes/intro/intro_scenes.h"
#include "eng/app/app.h"
#include "eng/app/app_arguments.h"
#include "eng/core/log.h"
#include "eng/scene/scene_manager.h"
#include "game/core/data_initializer.h"
#include "game/core/sorting_layers.h"
#include "systems.h"

namespace nautilo {
namespace {

// The app's own flags; the engine's parser knows only the engine's.
constexpr std::string_view kNoEmbeddedServer = "--no-embedded-server";
constexpr std::string_view kStartScene = "--start-scene";

std::string Usage(const char* program) {
  return eng::AppUsage(program) +
         "  --no-embedded-server   start no dev server in-process: use the configured addresses as they are\n"
         "  --start-scene NAME     start at the named scene instead of the entry scene\n";
}

// Keeps its value for the whole process, so a later RunApp in the same process still sees the name
// an earlier one stored.
std::string& StartScene() {
  static std::string scene;
  return scene;
}

}  // namespace

const std::string& RequestedStartScene() { return StartScene(); }

void LoadStartScene() {
  // A copy, so that clearing an unknown name below leaves the stored request as it was given.
  std::string scene = StartScene();
  // The check needs the scenes registered already, so buildScene must register the content before
  // it calls this.
  if (!scene.empty() && !eng::SceneManager::IsRegistered(scene)) {
    eng::Log::Error("--start-scene: no scene \"" + scene + "\"; starting at the entry scene");
    scene.clear();
  }
  if (scene.empty()) {
    eng::SceneManager::LoadScene(content::kIntroSceneName);
    return;
  }
  DataInitializer::Initialize();
  eng::SceneManager::LoadScene(scene);
}

int RunApp(int argc, char** argv, const char* defaultName, const std::function<void()>& buildScene) {
  auto started = std::chrono::steady_clock::now();
  GameSystemsOptions systems;
  std::vector<std::string> args;
  const char* program = argc > 0 ? argv[0] : defaultName;
  for (int i = 1; i < argc; ++i) {
    // The constant is a string_view, so this compares the text and not the pointers.
    if (argv[i] == kNoEmbeddedServer) {
      systems.embeddedServer = false;
    } else if (argv[i] == kStartScene) {
      // An empty name is refused because an empty string already means that no scene was
      // requested.
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        std::fprintf(stderr, "%s: --start-scene needs a scene name\n%s", program, Usage(program).c_str());
        return 2;
      }
      StartScene() = argv[++i];
    } else {
      args.emplace_back(argv[i]);
    }
  }
  eng::ParsedArguments parsed = eng::ParseAppArguments(args);
  if (parsed.help) {
    std::fputs(Usage(program).c_str(), stdout);
    return 0;
  }
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s: %s\n%s", program, parsed.error.c_str(), Usage(program).c_str());
    return 2;
  }
  parsed.options.startTime = started;
  parsed.options.title = "Nautilo";
  RegisterSortingLayers();
  eng::App app(parsed.options);
  if (!app.ok()) return 1;
  app.Install(GameSystems(systems));
  buildScene();
  return app.Run();
}

}  // namespace nautilo
