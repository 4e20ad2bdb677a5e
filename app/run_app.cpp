#include "run_app.h"

#include <chrono>
#include <cstdio>

#include "eng/app/app.h"
#include "eng/app/app_arguments.h"
#include "game/core/sorting_layers.h"
#include "systems.h"

namespace nautilo {

int RunApp(int argc, char** argv, const char* defaultName, const std::function<void()>& buildScene) {
  auto started = std::chrono::steady_clock::now();
  eng::ParsedArguments parsed = eng::ParseAppArguments(argc, argv);
  const char* program = argc > 0 ? argv[0] : defaultName;
  if (parsed.help) {
    std::fputs(eng::AppUsage(program).c_str(), stdout);
    return 0;
  }
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s: %s\n%s", program, parsed.error.c_str(), eng::AppUsage(program).c_str());
    return 2;
  }
  parsed.options.startTime = started;
  parsed.options.title = "Nautilo";
  RegisterSortingLayers();
  eng::App app(parsed.options);
  if (!app.ok()) return 1;
  app.Install(GameSystems());
  buildScene();
  return app.Run();
}

}  // namespace nautilo
