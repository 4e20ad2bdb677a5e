// Prints the demo scene's figures in one run (no assertions; CI does not
// gate on speed). Pin it to one core for the frame figure:
//   taskset -c 0 build/bench/demo/bench_demo [--frames N] [--assets DIR]
//   1. start-up: App constructed, scene built, first frame presented (ms);
//   2. frame cost on the offscreen software renderer at 1280x720: the whole
//      frame (update + render), mean, median and worst;
//   3. with the null renderer: draw calls, texture switches and triangles
//      per frame, which is what an accelerated renderer is handed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/demo/demo_scene.h"
#include "app/systems.h"
#include "eng/app/app.h"
#include "eng/render/render_system.h"
#include "eng/scene/resources.h"
#include "game/core/sorting_layers.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

eng::AppOptions Options(const std::string& assets, bool nullRenderer) {
  eng::AppOptions o;
  o.headless = true;
  o.nullRenderer = nullRenderer;
  o.assetDir = assets;
  o.width = 1280;
  o.height = 720;
  o.title = "Nautilo";
  o.seed = 7;
  return o;
}

struct FrameFigures {
  double startupMs = 0, frameMs = 0, medianFrameMs = 0, worstFrameMs = 0;
  eng::RenderStats stats;
};

FrameFigures Run(const std::string& assets, bool nullRenderer, int frames) {
  FrameFigures f;
  auto started = Clock::now();
  eng::AppOptions o = Options(assets, nullRenderer);
  o.startTime = started;
  nautilo::RegisterSortingLayers();
  {
    eng::App app(o);
    if (!app.ok()) {
      std::fprintf(stderr, "cannot start the app\n");
      std::exit(1);
    }
    app.Install(nautilo::GameSystems());
    nautilo::BuildDemoScene();
    app.Step();
    f.startupMs = Ms(Clock::now() - started);
    for (int i = 0; i < 10; ++i) app.Step();  // uploads, caches
    // Frames as the game runs them: nothing else renders in between (an
    // extra render would make everything look static to the layer cache).
    std::vector<double> whole;
    for (int i = 0; i < frames; ++i) {
      auto t0 = Clock::now();
      app.Step();
      whole.push_back(Ms(Clock::now() - t0));
    }
    for (double w : whole) f.frameMs += w / frames;
    std::sort(whole.begin(), whole.end());
    f.medianFrameMs = whole[whole.size() / 2];
    f.worstFrameMs = *std::max_element(whole.begin(), whole.end());
    f.stats = app.renderSystem().stats();
  }
  eng::Resources::Clear();
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets = NAUTILO_BENCH_ASSETS;
  int frames = 200;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--frames") == 0) frames = std::max(1, std::atoi(argv[i + 1]));
    else if (std::strcmp(argv[i], "--assets") == 0) assets = argv[i + 1];
  }
  FrameFigures sw = Run(assets, false, frames);
  FrameFigures null = Run(assets, true, 20);
  std::printf("demo scene, 1280x720, %d frames\n", frames);
  std::printf("  start-up to the first frame (software): %.1f ms\n", sw.startupMs);
  std::printf("  software renderer: %.2f ms/frame mean, %.2f median, %.2f worst (update + render)\n", sw.frameMs,
              sw.medianFrameMs, sw.worstFrameMs);
  std::printf("  software renderer: %d draw calls, %d triangles, %d commands from the static-layer copy per frame\n",
              sw.stats.drawCalls, sw.stats.triangles, sw.stats.cachedCommands);
  std::printf("  null renderer (what an accelerated one is handed): %d draw calls, %d texture switches, %d triangles\n",
              null.stats.drawCalls, null.stats.textureSwitches, null.stats.triangles);
  return 0;
}
