// What dragging costs per frame in a one-to-one drag game of 200 pieces
// (each with a DragItem, a SortingGroup and its own target), boxes of 1
// overlapping their neighbours on a grid over the screen.
//
//   BM_Idle           a whole headless frame of that game, no finger down
//   BM_Carry/0        a whole headless frame carrying one piece (checkWhileDragging off)
//   BM_Carry/1        the same with checkWhileDragging on (the judge runs every frame)
//   BM_PickUpAndDrop  a press that picks a piece out of the overlapping ones and
//                     its release, judged and gliding back (two frames per iteration)
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "eng/physics/physics.h"
#include "eng/render/camera.h"
#include "eng/render/sorting_group.h"
#include "eng/scene/game_object.h"
#include "eng/tween/tweens.h"
#include "game/input/drag_game_one_to_one.h"
#include "game/input/drag_item.h"
#include "support/game/game_run.h"
#include "support/headless/headless_app.h"

namespace {

constexpr int kPieces = 200;

struct Rig {
  std::unique_ptr<testing_support::HeadlessApp> app;
  nautilo::DragGame_OneToOne* game = nullptr;

  explicit Rig(bool checkWhileDragging) {
    testing_support::ResetGameRun();
    app = std::make_unique<testing_support::HeadlessApp>(testing_support::HeadlessOptions{1280, 720, false, {}});
    eng::InstallPhysics(app->engine());
    eng::InstallTweens(app->engine());
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<eng::Camera>();
    eng::GameObject* go = eng::GameObject::Create("Game");
    go->SetActive(false);
    game = go->AddComponent<nautilo::DragGame_OneToOne>();
    game->checkWhileDragging = checkWhileDragging;
    for (int i = 0; i < kPieces; ++i) {
      // 20 x 10 grid over the 17.8 x 10 view; targets far off to the right.
      const eng::Vec3 at{-8.5f + 0.85f * static_cast<float>(i % 20), -4.5f + 0.9f * static_cast<float>(i / 20), 0};
      eng::GameObject* piece = eng::GameObject::Create("piece");
      piece->transform().set_position(at);
      piece->AddComponent<eng::BoxCollider2D>(eng::Vec2{1, 1});
      piece->AddComponent<eng::SortingGroup>()->set_sortingOrder(i % 5);
      game->dragItems.emplace_back(piece->AddComponent<nautilo::DragItem>());
      eng::GameObject* target = eng::GameObject::Create("target");
      target->transform().set_position(at + eng::Vec3{40, 0, 0});
      game->successRanges.emplace_back(target->AddComponent<eng::BoxCollider2D>(eng::Vec2{1, 1}));
    }
    go->SetActive(true);
    app->RunFrames(2);
  }
  ~Rig() {
    app.reset();
    testing_support::ResetGameRun();
  }
};

void BM_Idle(benchmark::State& state) {
  Rig rig(false);
  for (auto _ : state) rig.app->RunFrames(1);
  state.SetLabel("idle frame");
}
BENCHMARK(BM_Idle)->Unit(benchmark::kMicrosecond);

void BM_Carry(benchmark::State& state) {
  Rig rig(state.range(0) != 0);
  const eng::Vec2 from{-4.25f, 0.0f};
  rig.app->PressWorld(from);
  rig.app->RunFrames(1);
  float shift = 0;
  for (auto _ : state) {
    shift = shift > 4 ? 0 : shift + 0.1f;
    rig.app->MoveWorld(from + eng::Vec2{shift, shift * 0.5f});
    rig.app->RunFrames(1);
  }
  benchmark::DoNotOptimize(rig.game->dragController()->currentDragItem());
  state.SetLabel(state.range(0) ? "carry frame, judged every frame" : "carry frame");
}
BENCHMARK(BM_Carry)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PickUpAndDrop(benchmark::State& state) {
  Rig rig(false);
  const eng::Vec2 at{0.0f, 0.5f};
  for (auto _ : state) {
    rig.app->PressWorld(at);
    rig.app->RunFrames(1);
    rig.app->ReleaseWorld(at);
    rig.app->RunFrames(1);
  }
  state.SetLabel("press, pick-up among 200, release, judge, glide back");
}
BENCHMARK(BM_PickUpAndDrop)->Unit(benchmark::kMicrosecond);

}  // namespace
