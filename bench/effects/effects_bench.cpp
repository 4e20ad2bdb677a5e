// What the reward effects cost:
//   BM_ShowTwinkleOnScreen   one full-screen twinkle made (263 twinkles at
//                            16:9: objects, renderers, sequences), then cleared
//   BM_ShowBling             one sparkle burst made (9 sparkles), then cleared
//   BM_FrameWithTwinkle      a whole headless frame (null renderer: collect,
//                            sort, draw list) with a full-screen twinkle in
//                            flight, against BM_FrameEmpty without it
#include <benchmark/benchmark.h>

#include <memory>

#include "content/templates/effects/effect_templates.h"
#include "eng/render/camera.h"
#include "eng/scene/game_object.h"
#include "eng/scene/world.h"
#include "eng/tween/tweens.h"
#include "game/presentation/camera_controller.h"
#include "game/presentation/effect_bling.h"
#include "game/presentation/effect_twinkle.h"
#include "game/presentation/velmo_effect.h"
#include "support/game/game_run.h"
#include "support/headless/headless_app.h"

namespace {

struct Rig {
  std::unique_ptr<testing_support::HeadlessApp> app;
  Rig() {
    testing_support::ResetGameRun();
    app = std::make_unique<testing_support::HeadlessApp>(testing_support::HeadlessOptions{1280, 720, false, {}});
    eng::InstallTweens(app->engine());
    nautilo::content::RegisterEffectTemplates();
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<eng::Camera>();
    nautilo::VelmoEffect::Instance();
    app->RunFrames(1);
  }
  ~Rig() {
    app.reset();
    testing_support::ResetGameRun();
  }
};

void BM_ShowTwinkleOnScreen(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    nautilo::Effect_Twinkle* t = nautilo::VelmoEffect::Instance()->ShowTwinkleOnScreen();
    benchmark::DoNotOptimize(t);
    state.PauseTiming();
    eng::World::Current().DestroyNow(&t->gameObject());
    rig.app->RunFrames(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShowTwinkleOnScreen)->Unit(benchmark::kMicrosecond);

void BM_ShowBling(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    nautilo::Effect_Bling* b = nautilo::VelmoEffect::Instance()->ShowBling({0, 0}, 1.2f, 1.7f, 0, 1, false);
    benchmark::DoNotOptimize(b);
    state.PauseTiming();
    eng::World::Current().DestroyNow(&b->gameObject());
    rig.app->RunFrames(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShowBling)->Unit(benchmark::kMicrosecond);

void BM_Frame(benchmark::State& state, bool twinkle) {
  Rig rig;
  if (twinkle) {
    // A twinkle with a long delay stays in flight, all of it, for the whole run.
    nautilo::VelmoEffect::Instance()->ShowTwinkle({0, 0}, nautilo::CameraController::DeviceCameraSize() * 0.96f, 1.5f,
                                                  1e6f, 0.75f);
  }
  rig.app->RunFrames(2);
  for (auto _ : state) rig.app->RunFrames(1);
}
void BM_FrameEmpty(benchmark::State& state) { BM_Frame(state, false); }
void BM_FrameWithTwinkle(benchmark::State& state) { BM_Frame(state, true); }
BENCHMARK(BM_FrameEmpty)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithTwinkle)->Unit(benchmark::kMicrosecond);

}  // namespace
