// Cost of a scene change through the registry's loader on the headless app
// (null renderer): the placeholder chapter scene (the largest the game
// registers so far) loaded in the background, held, let go and switched
// in, the old scene's teardown included. One iteration is one change,
// alternating between two placeholder scenes so each one is built anew.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "content/scenes/scenes.h"
#include "content/templates/widgets/ui_kit.h"
#include "eng/anim/anim.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/world.h"
#include "eng/tween/tweens.h"
#include "game/core/custom_scene_manager.h"
#include "support/game/game_run.h"
#include "support/headless/headless_app.h"

namespace {

void BM_PlaceholderSceneChange(benchmark::State& state) {
  testing_support::RunScope run;
  testing_support::HeadlessOptions options;
  options.pixels = false;
  testing_support::HeadlessApp app(options);
  eng::InstallScenes(app.engine());
  eng::InstallTweens(app.engine());
  eng::InstallAnimation(app.engine());
  nautilo::content::RegisterUiResourceLoaders();
  nautilo::content::RegisterScenes();
  const std::string scenes[2] = {"Whale_Soon", "Adventure_Soon"};
  int next = 0;
  size_t objects = 0;
  int frames = 0;
  for (auto _ : state) {
    const std::string& name = scenes[next];
    next = 1 - next;
    auto* manager = nautilo::CustomSceneManager::Instance();
    manager->LoadScene(name, [] { nautilo::CustomSceneManager::Instance()->ActivateCurrentLoadedScene(); });
    while (eng::SceneManager::activeSceneName() != name || manager->IsLoading()) {
      app.RunFrames(1);
      ++frames;
    }
    app.RunFrames(1);  // the new scene's Start phase
    ++frames;
    objects = app.world().FindObjectsOfType<eng::Transform>(true).size();
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["frames_per_change"] =
      static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_PlaceholderSceneChange)->Unit(benchmark::kMicrosecond);

}  // namespace
