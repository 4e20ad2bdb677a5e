// The game executable: reads the command line, builds the App with the
// backends it asks for, installs the engine systems and runs.
#include <chrono>
#include <cstdio>

#include "content/templates/popups/popup_templates.h"
#include "content/templates/widgets/widget_templates.h"
#include "demo_scene.h"
#include "eng/app/app.h"
#include "eng/app/app_arguments.h"
#include "game/core/sorting_layers.h"
#include "systems.h"

int main(int argc, char** argv) {
  auto started = std::chrono::steady_clock::now();
  eng::ParsedArguments parsed = eng::ParseAppArguments(argc, argv);
  const char* program = argc > 0 ? argv[0] : "nautilo";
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
  nautilo::RegisterSortingLayers();
  eng::App app(parsed.options);
  if (!app.ok()) return 1;
  app.Install(nautilo::GameSystems());
  nautilo::content::RegisterWidgetTemplates();
  nautilo::content::RegisterPopupTemplates();
  nautilo::BuildDemoScene();
  return app.Run();
}
