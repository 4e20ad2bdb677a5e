// Cost of a scene change through the registry's loader on the headless app
// (null renderer): a scene loaded in the background, held, let go and
// switched in, the old scene's teardown included. One iteration is one
// change, alternating between two scenes so each one is built anew: the
// whale's first scene with the adventure's, and the lobby (the nine-animal
// carousel) with the title. Counters: the objects alive after
// the change and the frames a change takes (the loading screen animates in
// those frames; the build itself is one frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "content/content.h"
#include "content/templates/widgets/ui_kit.h"
#include "eng/anim/anim.h"
#include "eng/net/fake_transport.h"
#include "eng/net/http.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/world.h"
#include "eng/tween/tweens.h"
#include "game/core/custom_scene_manager.h"
#include "support/game/game_run.h"
#include "support/headless/headless_app.h"

namespace {

void SceneChanges(benchmark::State& state, const std::string& first, const std::string& second) {
  testing_support::RunScope run;
  testing_support::HeadlessOptions options;
  options.pixels = false;
  testing_support::HeadlessApp app(options);
  eng::InstallScenes(app.engine());
  eng::InstallTweens(app.engine());
  eng::InstallAnimation(app.engine());
  // The title asks the server and checks the internet: answered by nobody,
  // at once, so no request waits.
  eng::net::Http::Current().Reset();
  eng::net::Http::Install(std::make_unique<eng::net::FakeTransport>());
  app.engine().AddHook(eng::Phase::Posts, 0, "http", [] { eng::net::Http::Current().Poll(); });
  nautilo::content::RegisterUiResourceLoaders();
  nautilo::content::RegisterContent();
  const std::string scenes[2] = {first, second};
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
  eng::net::Http::Current().Reset();
  eng::net::Http::Install(nullptr);
}

void BM_ChapterSceneChange(benchmark::State& state) { SceneChanges(state, "Whale_Find", "Adventure"); }
BENCHMARK(BM_ChapterSceneChange)->Unit(benchmark::kMicrosecond);

void BM_LobbyTitleSceneChange(benchmark::State& state) { SceneChanges(state, "Lobby", "Title"); }
BENCHMARK(BM_LobbyTitleSceneChange)->Unit(benchmark::kMicrosecond);

}  // namespace
