// What the game's hands cost per frame: InputController reading 10 touches
// and UserInputController routing their presses and releases over 500
// registered UserInputs (boxes on a grid over the screen, a third with
// VisualBounds, sorting groups on several layers and orders).
//
//   BM_Frame/idle        a whole headless frame, 500 inputs, no finger down
//   BM_Frame/press       10 fingers go down and come up (two frames per iteration)
//   BM_Frame/drag        10 fingers held, all moving (one frame per iteration)
//   BM_RoutePress        the routing alone: 10 presses and their releases
//   BM_Register          building and registering the 500 inputs (a scene start)
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "eng/physics/physics.h"
#include "eng/render/camera.h"
#include "eng/render/sorting_group.h"
#include "eng/scene/game_object.h"
#include "eng/scene/world.h"
#include "game/core/visual_bounds.h"
#include "game/input/input_controller.h"
#include "game/input/user_input.h"
#include "game/input/user_input_controller.h"
#include "support/game/game_run.h"
#include "support/headless/headless_app.h"

namespace {

constexpr int kObjects = 500;
constexpr int kFingers = 10;
const char* const kLayers[] = {"Default", "WorldUI", "CutScene"};

std::vector<eng::GameObject*> MakeInputs(int n) {
  std::vector<eng::GameObject*> out;
  for (int i = 0; i < n; ++i) {
    eng::GameObject* go = eng::GameObject::Create("touchable");
    // 25 x 20 grid over the 17.8 x 10 view; boxes of 1 overlap their neighbours.
    go->transform().set_position(
        {-8.5f + 0.7f * static_cast<float>(i % 25), -4.75f + 0.5f * static_cast<float>(i / 25), 0});
    go->AddComponent<eng::BoxCollider2D>(eng::Vec2{1, 1});
    auto* g = go->AddComponent<eng::SortingGroup>();
    g->set_sortingLayerName(kLayers[i % 3]);
    g->set_sortingOrder(i % 7);
    if (i % 3 == 0) go->AddComponent<nautilo::VisualBounds>();
    auto* input = go->AddComponent<nautilo::UserInput>();
    input->onPressed.Add([](const nautilo::UserInputEventData& d) { benchmark::DoNotOptimize(d.pointer.get()); });
    out.push_back(go);
  }
  return out;
}

struct Rig {
  std::unique_ptr<testing_support::HeadlessApp> app;
  Rig() {
    testing_support::ResetGameRun();
    app = std::make_unique<testing_support::HeadlessApp>(testing_support::HeadlessOptions{1280, 720, false, {}});
    eng::InstallPhysics(app->engine());
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<eng::Camera>();
    nautilo::InputController::Instance();
    app->RunFrames(1);
  }
  ~Rig() {
    app.reset();
    testing_support::ResetGameRun();
  }
  eng::Vec2 Finger(int i, float shift = 0) const {
    return {100.0f + 110.0f * static_cast<float>(i) + shift, 200.0f + 37.0f * static_cast<float>(i % 4)};
  }
};

void BM_Frame(benchmark::State& state) {
  Rig rig;
  MakeInputs(kObjects);
  rig.app->RunFrames(2);
  const int mode = static_cast<int>(state.range(0));
  if (mode == 2)
    for (int f = 0; f < kFingers; ++f) rig.app->Press(rig.Finger(f), f);
  rig.app->RunFrames(1);
  float shift = 0;
  for (auto _ : state) {
    if (mode == 1) {
      for (int f = 0; f < kFingers; ++f) rig.app->Press(rig.Finger(f), f);
      rig.app->RunFrames(1);
      for (int f = 0; f < kFingers; ++f) rig.app->Release(rig.Finger(f), f);
    } else if (mode == 2) {
      shift = shift > 50 ? 0 : shift + 3;
      for (int f = 0; f < kFingers; ++f) rig.app->Move(rig.Finger(f, shift), f);
    }
    rig.app->RunFrames(1);
  }
  state.SetLabel(mode == 0 ? "idle frame" : mode == 1 ? "press + release frames" : "drag frame");
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_RoutePress(benchmark::State& state) {
  Rig rig;
  MakeInputs(kObjects);
  rig.app->RunFrames(2);
  std::vector<std::shared_ptr<nautilo::TouchInfo>> fingers;
  for (int f = 0; f < kFingers; ++f) {
    auto t = std::make_shared<nautilo::TouchInfo>();
    t->touchId = f;
    t->currentPosition = rig.Finger(f);
    fingers.push_back(t);
  }
  nautilo::UserInputController& router = *nautilo::UserInputController::Instance();
  for (auto _ : state) {
    for (auto& t : fingers) router.OnPressed(*t);
    for (auto& t : fingers) router.OnReleased(*t);
  }
  state.SetLabel("10 presses + 10 releases over 500 inputs");
}
BENCHMARK(BM_RoutePress)->Unit(benchmark::kMicrosecond);

void BM_Register(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    std::vector<eng::GameObject*> made = MakeInputs(kObjects);
    state.PauseTiming();
    for (eng::GameObject* go : made) rig.app->world().DestroyNow(go);
    state.ResumeTiming();
  }
  state.SetLabel("500 inputs created and registered");
}
BENCHMARK(BM_Register)->Unit(benchmark::kMillisecond);

}  // namespace
