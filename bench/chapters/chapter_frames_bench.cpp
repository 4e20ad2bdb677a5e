// bench_chapter_frames: what one frame of a scene costs, on the game's own
// start (the same flags, systems and content as `nautilo`), headless with
// the software renderer, while an input script plays it.
//
//   bench_chapter_frames --start-scene Whale_Song --script FILE --frames 900
//                        [--measure-from 60] [any other flag of the game]
//
// A frame is timed from the start of its first phase to the end of its
// render (the update, the animation, the draw list and the software
// rasterizer), on the wall clock while the game runs on its fixed step.
// Frames before --measure-from (default 30: the scene's first build) are
// not counted. Prints the mean, median, 95th percentile and worst frame,
// and the draw calls and texture switches per frame.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "content/content.h"
#include "eng/app/app.h"
#include "eng/render/render_system.h"
#include "eng/scene/engine.h"
#include "run_app.h"

namespace {

using Clock = std::chrono::steady_clock;

struct FrameTimes {
  Clock::time_point start;
  int frame = 0;
  std::vector<double> ms;
  // Per measured frame, from the renderer's own count.
  long drawCalls = 0, textureSwitches = 0;
  int maxDrawCalls = 0, maxTextureSwitches = 0;
};

FrameTimes& Times() {
  static FrameTimes times;
  return times;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

}  // namespace

int main(int argc, char** argv) {
  int measureFrom = 30;
  std::vector<char*> args{argv[0]};
  bool assetsGiven = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--measure-from" && i + 1 < argc) {
      measureFrom = std::atoi(argv[++i]);
      continue;
    }
    assetsGiven = assetsGiven || std::string_view(argv[i]) == "--assets";
    args.push_back(argv[i]);
  }
  // The bench sits one folder deeper than the game, so the game's default
  // (the assets beside its folder) misses them and the scene fails to
  // build: a run that times an empty screen.
  static char assetsFlag[] = "--assets";
  static char assetDir[] = NAUTILO_ASSET_DIR;
  if (!assetsGiven && !std::getenv("NAUTILO_ASSETS")) {
    args.push_back(assetsFlag);
    args.push_back(assetDir);
  }
  args.push_back(const_cast<char*>("--headless"));
  const int status = nautilo::RunApp(static_cast<int>(args.size()), args.data(), "bench_chapter_frames", [measureFrom] {
    nautilo::content::RegisterContent();
    nautilo::LoadStartScene();
    eng::Engine& engine = eng::Engine::Current();
    engine.AddHook(eng::Phase::Pump, INT_MIN, "bench.frame", [] { Times().start = Clock::now(); });
    engine.AddHook(eng::Phase::Render, INT_MAX, "bench.frame", [measureFrom] {
      FrameTimes& t = Times();
      if (++t.frame < measureFrom) return;
      t.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t.start).count());
      const eng::RenderStats& stats = eng::App::Current()->renderSystem().stats();
      t.drawCalls += stats.drawCalls;
      t.textureSwitches += stats.textureSwitches;
      t.maxDrawCalls = std::max(t.maxDrawCalls, stats.drawCalls);
      t.maxTextureSwitches = std::max(t.maxTextureSwitches, stats.textureSwitches);
    });
  });
  const std::vector<double>& ms = Times().ms;
  double sum = 0;
  for (double v : ms) sum += v;
  std::printf("frames measured: %zu (from frame %d)\n", ms.size(), measureFrom);
  if (!ms.empty()) {
    std::printf("frame ms: mean %.2f  median %.2f  p95 %.2f  max %.2f  (budget 33.3 at 30 fps)\n",
                sum / static_cast<double>(ms.size()), Percentile(ms, 0.5), Percentile(ms, 0.95),
                *std::max_element(ms.begin(), ms.end()));
    const double n = static_cast<double>(ms.size());
    const FrameTimes& t = Times();
    std::printf("per frame: draw calls mean %.1f max %d, texture switches mean %.1f max %d\n",
                static_cast<double>(t.drawCalls) / n, t.maxDrawCalls, static_cast<double>(t.textureSwitches) / n,
                t.maxTextureSwitches);
  }
  return status;
}
