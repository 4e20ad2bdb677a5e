// Cost of templates and scene switches: instantiating a popup-sized template
// (20 objects, settings copied from the prototype), a cached template lookup,
// and switching a scene of N objects in (teardown of the old one included).
#include <benchmark/benchmark.h>

#include <string>

#include "eng/core/clock.h"
#include "eng/scene/engine.h"
#include "eng/scene/resources.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/settings.h"
#include "eng/scene/templates.h"

namespace {

// Times template instantiation, template lookup and scene switching, each with a manual clock and
// an engine built outside the timed loop. One popup builder serves both template benchmarks, while
// the scene benchmark registers a builder that captures its object count. Names are registered
// through static calls rather than on the local engine, so each benchmark unregisters its own
// before it returns.
struct SettingSettings {
  int value = 0;
  std::string label = "label";
};

class Setting : public eng::WithSettings<eng::Component, SettingSettings> {};

void BuildPopup(eng::GameObject& root) {
  root.AddComponent<Setting>();
  for (int i = 0; i < 19; ++i) {
    eng::GameObject* part = eng::GameObject::Create("part" + std::to_string(i), &root.transform());
    part->AddComponent<Setting>()->value = i;
  }
}

void BM_InstantiatePopupTemplate(benchmark::State& state) {
  eng::ManualClock clock{1.0 / 30.0};
  eng::Engine engine(clock);
  eng::Templates::Register("Bench/Popup", BuildPopup);
  auto t = eng::Resources::Load<eng::Template>("Bench/Popup");
  // The builder leaves the root at the default 0, so a 42 in an instance can come only from the
  // prototype, not from running the builder again.
  t->GetComponent<Setting>()->value = 42;
  for (auto _ : state) {
    eng::GameObject* go = eng::Instantiate(*t);
    benchmark::DoNotOptimize(go);
    // Destroying inside the loop keeps the world from growing with the iteration count, and it
    // makes teardown part of the measured time.
    engine.world().DestroyNow(go);
  }
  state.SetItemsProcessed(state.iterations());
  eng::Templates::Unregister("Bench/Popup");
  eng::Resources::Clear();
}
BENCHMARK(BM_InstantiatePopupTemplate);

void BM_LoadCachedTemplate(benchmark::State& state) {
  eng::ManualClock clock{1.0 / 30.0};
  eng::Engine engine(clock);
  eng::Templates::Register("Bench/Popup", BuildPopup);
  eng::Resources::Load<eng::Template>("Bench/Popup");
  for (auto _ : state) benchmark::DoNotOptimize(eng::Resources::Load<eng::Template>("Bench/Popup"));
  eng::Templates::Unregister("Bench/Popup");
  eng::Resources::Clear();
}
BENCHMARK(BM_LoadCachedTemplate);

void BM_SwitchScene(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  eng::ManualClock clock{1.0 / 30.0};
  eng::Engine engine(clock);
  eng::InstallScenes(engine);
  eng::SceneManager::Register("Bench", [objects] {
    for (int i = 0; i < objects; ++i) eng::GameObject::Create("o")->AddComponent<Setting>();
  });
  for (auto _ : state) {
    eng::SceneManager::LoadScene("Bench");
    clock.Step();
    engine.RunFrame();
  }
  // Counts objects rather than switches: ten iterations with 1000 objects report 10000 items.
  state.SetItemsProcessed(state.iterations() * objects);
  eng::SceneManager::Unregister("Bench");
}
BENCHMARK(BM_SwitchScene)->Arg(100)->Arg(1000);

}  // namespace
