// UI costs per frame: ray-casting a pointer, laying out and drawing a canvas
// of N images, and rasterising a two-line label. Run with NAUTILO_ASSETS
// set for the text case.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "eng/render/draw_list.h"
#include "eng/scene/game_object.h"
#include "eng/ui/canvas.h"
#include "eng/ui/event_system.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/text.h"
#include "support/headless/headless_app.h"

namespace {

// A canvas with `n` 40x40 images in a grid, each under its own panel.
struct Scene {
  // Made first in the constructor, so an app exists before any object is created, and kept until
  // the benchmark is done with the canvas.
  std::unique_ptr<testing_support::HeadlessApp> app;
  eng::Canvas* canvas = nullptr;
  explicit Scene(int n) {
    app = std::make_unique<testing_support::HeadlessApp>(testing_support::HeadlessOptions{1280, 720, false, {}});
    auto* root = eng::GameObject::Create("Canvas", nullptr, std::make_unique<eng::RectTransform>());
    canvas = root->AddComponent<eng::Canvas>();
    for (int i = 0; i < n; ++i) {
      auto* panel = eng::GameObject::Create("Panel", &root->transform(), std::make_unique<eng::RectTransform>());
      auto* prt = static_cast<eng::RectTransform*>(&panel->transform());
      // Columns step by 41 (a 40 box and a gap of 1) and wrap below 1240 = 1280 - 40; rows step by
      // 41 every 30 images and wrap below 680 = 720 - 40. Image 31 gets x = 1271 % 1240 = 31 and y
      // = 1 * 41 = 41.
      prt->SetAnchoredBox({0, 0}, {static_cast<float>((i * 41) % 1240), static_cast<float>((i / 30) * 41 % 680)},
                          {40, 40});
      auto* go = eng::GameObject::Create("Image", prt, std::make_unique<eng::RectTransform>());
      static_cast<eng::RectTransform*>(&go->transform())->Stretch();
      go->AddComponent<eng::Image>();
    }
    // One frame up front keeps first-frame work out of the timed loops.
    app->RunFrames(1);
  }
};

void BM_RaycastTop(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)));
  float x = 0;
  for (auto _ : state) {
    // Sweeps the pointer in steps of 7 up to 1274, then back to 0, so the rays do not all test the
    // same point.
    x = x > 1270 ? 0 : x + 7;
    benchmark::DoNotOptimize(eng::EventSystem::RaycastTop({x, 333}));
  }
  state.SetLabel(std::to_string(state.range(0)) + " images");
}
BENCHMARK(BM_RaycastTop)->Arg(100)->Arg(1000);

void BM_CanvasLayout(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)));
  // Nothing changes between iterations, so this times a pass over an unchanged tree.
  for (auto _ : state) s.canvas->UpdateLayout();
  state.SetLabel(std::to_string(state.range(0)) + " images");
}
BENCHMARK(BM_CanvasLayout)->Arg(100)->Arg(1000);

void BM_CanvasDraw(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)));
  eng::DrawList list;
  for (auto _ : state) {
    // Starts the list afresh, or the vertices of earlier iterations would pile up; the reset is
    // part of the measured time.
    list.Reset(1280, 720, eng::Affine2{});
    s.canvas->Draw(list, nullptr);
    benchmark::DoNotOptimize(list.vertices().data());
  }
  state.SetLabel(std::to_string(state.range(0)) + " images");
}
BENCHMARK(BM_CanvasDraw)->Arg(100)->Arg(1000);

void BM_TextRasterise(benchmark::State& state) {
  const char* dir = std::getenv("NAUTILO_ASSETS");
  const std::string path = dir ? std::string(dir) + "/Fonts/NanumSquareRoundR.ttf" : std::string();
  // An unset variable and a missing font both end here, before a scene is built, and the run is
  // reported with the reason.
  if (path.empty() || !std::filesystem::exists(path)) {
    state.SkipWithError("set NAUTILO_ASSETS to the baked assets (Fonts/NanumSquareRoundR.ttf)");
    return;
  }
  // No images here: the canvas only carries the label.
  Scene s(0);
  auto* go = eng::GameObject::Create("Label", &s.canvas->transform(), std::make_unique<eng::RectTransform>());
  static_cast<eng::RectTransform*>(&go->transform())->set_sizeDelta({800, 200});
  auto* text = go->AddComponent<eng::Text>();
  text->set_font(eng::Font::Load(path));
  text->set_fontSize(40);
  const std::string a =
      "\xEB\xB6\x80\xEB\xAA\xA8\xEB\x8B\x98 \xED\x99\x95\xEC\x9D\xB8\xEC\x9D\x84 "
      "\xEC\x9C\x84\xED\x95\xB4\xEC\x84\x9C\n<color=#FF2841>Red</color> 3";
  const std::string b = "Press the <color=#FF2841>Red</color> Button for\n3 seconds to disable Kids Lock.";
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    // The two texts take turns, so the label never gets the text it already has and Rebuild has a
    // change to work on.
    text->set_text(flip ? a : b);
    benchmark::DoNotOptimize(text->Rebuild());
  }
}
BENCHMARK(BM_TextRasterise);

}  // namespace

BENCHMARK_MAIN();
