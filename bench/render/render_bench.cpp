// Prints render figures side by side (no assertions; CI does not gate on speed):
//   1. 5,000 sprites a frame on the software renderer (1280x720 offscreen):
//      batched SDL_RenderGeometry against one SDL_RenderCopy per sprite, with
//      full-size sprites (fill-bound) and tiny ones (call-bound);
//      (with --window, the same on the window's accelerated renderer);
//   2. per-frame CPU cost of render submission (collect, sort, draw list)
//      for a 1,000-sprite scene with the null renderer.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "eng/core/clock.h"
#include "eng/core/random.h"
#include "eng/render/camera.h"
#include "eng/render/render_backend.h"
#include "eng/render/render_system.h"
#include "eng/render/sorting_group.h"
#include "eng/render/sorting_layer.h"
#include "eng/render/sprite_renderer.h"
#include "eng/render/texture.h"
#include "eng/scene/engine.h"
#include "eng/scene/game_object.h"
#include "support/light/internal_access.h"

namespace {

using Clock = std::chrono::steady_clock;

// A 256x256 atlas of 8x8 coloured cells; sprites use different cells of
// the one texture, as a packed sheet would.
std::shared_ptr<eng::Texture> Atlas() {
  std::vector<uint8_t> px(256 * 256 * 4);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      uint8_t* p = &px[static_cast<size_t>(y * 256 + x) * 4];
      int cell = (y / 32) * 8 + x / 32;
      p[0] = static_cast<uint8_t>(40 + cell * 3);
      p[1] = static_cast<uint8_t>(255 - cell * 3);
      p[2] = static_cast<uint8_t>((cell * 37) % 256);
      // Rounded cells: transparent corners, like real sprites.
      int cx = x % 32 - 16, cy = y % 32 - 16;
      p[3] = cx * cx + cy * cy < 15 * 15 ? 255 : 0;
    }
  return eng::Texture::FromRgba(256, 256, px, "atlas");
}

void BuildScene(int count, float pixels, uint64_t seed) {
  auto atlas = Atlas();
  std::vector<std::shared_ptr<eng::Sprite>> cells;
  for (int i = 0; i < 64; ++i)
    cells.push_back(eng::Sprite::Create(
        atlas, eng::Rect(static_cast<float>((i % 8) * 32), static_cast<float>((i / 8) * 32), 32, 32), {0.5f, 0.5f},
        32.0f / (pixels / 72.0f)));
  eng::Random rng(seed);
  auto* cam = eng::GameObject::Create("Main Camera")->AddComponent<eng::Camera>();
  cam->gameObject().tag = "MainCamera";
  const char* layers[] = {"Background", "Middleground", "Character", "Foreground"};
  for (int i = 0; i < count; ++i) {
    auto* go = eng::GameObject::Create("s");
    go->transform().set_position({rng.Range(-8.8f, 8.8f), rng.Range(-4.9f, 4.9f), 0});
    auto* r = go->AddComponent<eng::SpriteRenderer>();
    r->set_sprite(cells[static_cast<size_t>(rng.Range(0, 64))]);
    r->set_sortingLayerName(layers[rng.Range(0, 4)]);
    r->set_sortingOrder(rng.Range(-100, 100));
    r->set_color(eng::Color(1, 1, 1, rng.Range(0.0f, 1.0f) < 0.2f ? 0.7f : 1.0f));
  }
}

struct Figure {
  double msPerFrame;
  int drawCalls;
};

Figure TimeFrames(eng::RenderSystem& rs, int frames) {
  for (int i = 0; i < 3; ++i) rs.RenderFrame();  // uploads, warm caches
  auto t0 = Clock::now();
  for (int i = 0; i < frames; ++i) rs.RenderFrame();
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / frames;
  return {ms, rs.stats().drawCalls};
}

void CompareSubmission(const char* label, float spritePixels, bool window) {
  eng::ManualClock clock;
  eng::Engine engine(clock);
  BuildScene(5000, spritePixels, 7);
  eng::InternalAccess::RunStartPhase(engine.world());
  std::unique_ptr<eng::RenderBackend> batchedBackend, copyBackend;
  if (window) {
    eng::RenderBackendOptions o;
    o.title = "bench batched";
    batchedBackend = eng::CreateWindowRenderBackend(o);
    o.title = "bench copies";
    o.submitMode = eng::SubmitMode::CopyPerSprite;
    copyBackend = eng::CreateWindowRenderBackend(o);
  } else {
    batchedBackend = eng::CreateOffscreenRenderBackend(1280, 720, eng::SubmitMode::Batched);
    copyBackend = eng::CreateOffscreenRenderBackend(1280, 720, eng::SubmitMode::CopyPerSprite);
  }
  if (!batchedBackend || !copyBackend) {
    std::printf("%s: no renderer available\n", label);
    return;
  }
  eng::RenderSystem batched(*batchedBackend), copies(*copyBackend);
  const int frames = 40;
  // Interleave the two so neither gets a warmer machine.
  Figure b{}, c{};
  for (int round = 0; round < 3; ++round) {
    Figure fb = TimeFrames(batched, frames / 4);
    Figure fc = TimeFrames(copies, frames / 4);
    b = round == 0 ? fb : Figure{std::min(b.msPerFrame, fb.msPerFrame), fb.drawCalls};
    c = round == 0 ? fc : Figure{std::min(c.msPerFrame, fc.msPerFrame), fc.drawCalls};
  }
  std::printf(
      "%-34s batched geometry %7.2f ms/frame (%4d calls) | RenderCopy per sprite %7.2f ms/frame (%4d calls) | ratio "
      "%.2fx\n",
      label, b.msPerFrame, b.drawCalls, c.msPerFrame, c.drawCalls, c.msPerFrame / b.msPerFrame);
}

void SubmissionCost() {
  eng::ManualClock clock;
  eng::Engine engine(clock);
  BuildScene(1000, 32, 11);
  // A few sorting groups, as characters built from parts have.
  for (int g = 0; g < 20; ++g) {
    auto* group = eng::GameObject::Create("group");
    group->AddComponent<eng::SortingGroup>()->set_sortingOrder(g);
  }
  eng::InternalAccess::RunStartPhase(engine.world());
  auto backend = eng::CreateNullRenderBackend(1280, 720);
  eng::RenderSystem rs(*backend);
  for (int i = 0; i < 20; ++i) rs.RenderFrame();
  const int frames = 2000;
  auto t0 = Clock::now();
  for (int i = 0; i < frames; ++i) rs.RenderFrame();
  double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / frames;
  auto t1 = Clock::now();
  for (int i = 0; i < frames; ++i) rs.CollectAndSort();
  double sortUs = std::chrono::duration<double, std::micro>(Clock::now() - t1).count() / frames;
  std::printf(
      "null renderer, 1,000 sprites: render submission %.1f us/frame (collect+sort alone %.1f us), %d draw calls, %d "
      "triangles\n",
      us, sortUs, rs.stats().drawCalls, rs.stats().triangles);
}

}  // namespace

int main(int argc, char** argv) {
  // --window: also compare on the window's (accelerated) renderer; needs a display.
  bool window = argc > 1 && std::string(argv[1]) == "--window";
  // Four layers over "Default", as a game table would give.
  const std::string_view table[] = {"Default", "Background", "Middleground", "Character", "Foreground"};
  eng::SortingLayer::Register(table);
  std::printf("render benchmark (1280x720, 5,000 sprites; 40 frames each, best of 3)\n");
  CompareSubmission("software, 32 px sprites (fill):", 32, false);
  CompareSubmission("software, 4 px sprites (calls):", 4, false);
  if (window) {
    CompareSubmission("window renderer, 32 px sprites:", 32, true);
    CompareSubmission("window renderer, 4 px sprites:", 4, true);
  }
  SubmissionCost();
  return 0;
}
