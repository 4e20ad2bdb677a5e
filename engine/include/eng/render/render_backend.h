#pragma once
// RenderBackend: what the render phase needs from a graphics backend.
// Implementations: the SDL backend (a window, or a software renderer on an
// offscreen surface for headless runs) and the null backend (no SDL at all:
// collects and counts, draws nothing). Public so the app and tests can pick
// one; the SDL types stay inside engine/backends/sdl/render/.
//
// One backend per app; main thread only. A backend owns the GPU copies of
// the textures it uploaded and forgets them (without touching freed memory)
// when it is destroyed.
#include <cstdint>
#include <memory>
#include <string>

#include "eng/core/math.h"
#include "eng/render/draw_list.h"

namespace eng {

struct RenderStats {
  int drawCalls = 0;  // SDL_RenderGeometry calls (or what they would be)
  int triangles = 0;
  int maskedRuns = 0;
  int textureUploads = 0;
  // Times the bound texture changed between draw calls (the first bind of a
  // frame counts): what batching by texture saves on a GPU.
  int textureSwitches = 0;
  // Commands not drawn because the frame started from the software
  // renderer's copy of its unchanged leading layers.
  int cachedCommands = 0;
  void Add(const RenderStats& o) {
    drawCalls += o.drawCalls;
    triangles += o.triangles;
    maskedRuns += o.maskedRuns;
    textureUploads += o.textureUploads;
    textureSwitches += o.textureSwitches;
    cachedCommands += o.cachedCommands;
  }
};

class RenderBackend {
public:
  virtual ~RenderBackend() = default;

  // Starts a frame. Returns false when there is nothing to draw into (a
  // minimised or zero-size window): the frame is skipped. width/height get
  // the output size in pixels.
  virtual bool BeginFrame(int& width, int& height) = 0;
  // The output size in pixels now; false (and 0x0) when there is none.
  virtual bool OutputSize(int& width, int& height) = 0;
  // Fills a rectangle of the target (pixels, top-left origin) with a colour,
  // ignoring blending. An empty rect means the whole target.
  virtual void Clear(Rect target, Color color) = 0;
  // Draws the list's commands, clipped to `viewport` (target pixels, top-left origin).
  virtual void Submit(const DrawList& list, Rect viewport) = 0;
  // Shows the frame.
  virtual void EndFrame() = 0;

  // Writes the last frame to a PNG. False (with an error log) on failure or
  // when the backend has no pixels.
  virtual bool SaveScreenshot(const std::string& path) = 0;
  // A pixel of the last frame, screen coordinates (origin bottom-left).
  // False when the backend has no pixels or the point is outside.
  virtual bool ReadPixel(int x, int y, Color32& out) = 0;

  virtual bool hasPixels() const = 0;
  // Changes the output size of an offscreen or null backend (tests use it
  // for resizes, odd aspect ratios and a minimised window). A window
  // follows its OS size instead and returns false.
  virtual bool SetOutputSize(int /*width*/, int /*height*/) { return false; }
  // GPU renderers lose the back buffer at present: with this on, each
  // frame is read back before it is shown so screenshots and ReadPixel work.
  virtual void set_keepFrames(bool /*keep*/) {}
  virtual std::string name() const = 0;
  // The SDL_Window behind a windowed backend (as void*, to keep SDL out of
  // public headers); nullptr otherwise.
  virtual void* nativeWindow() const { return nullptr; }
  // Counters of the last finished frame.
  const RenderStats& lastFrameStats() const { return last_; }

protected:
  // Counts a draw call's texture as a switch when it differs from the last one.
  void NoteTexture(const Texture* texture) {
    if (texture != boundTexture_ || current_.textureSwitches == 0) current_.textureSwitches += 1;
    boundTexture_ = texture;
  }

  RenderStats current_;
  RenderStats last_;
  const Texture* boundTexture_ = nullptr;
};

// How the SDL backend hands geometry to SDL: one SDL_RenderGeometry call per
// batch (the normal way), or one SDL_RenderCopy per upright sprite quad (the
// classic way; kept so the benchmark can compare the two on one scene).
enum class SubmitMode : uint8_t { Batched, CopyPerSprite };

struct RenderBackendOptions {
  // Window title and size (points) for the windowed SDL backend, surface
  // size (pixels) for the offscreen one.
  std::string title;
  int width = 1280, height = 720;
  bool highDpi = true;
  // Prefer an accelerated renderer; falls back to software.
  bool accelerated = true;
  bool vsync = false;
  SubmitMode submitMode = SubmitMode::Batched;
};

// No SDL at all: collects and sorts, counts draw calls, keeps no pixels.
std::unique_ptr<RenderBackend> CreateNullRenderBackend(int width = 1280, int height = 720);
// SDL software renderer on an offscreen surface; pixel-exact, no window.
// Returns nullptr (with an error log) when SDL cannot make one.
std::unique_ptr<RenderBackend> CreateOffscreenRenderBackend(int width, int height,
                                                            SubmitMode mode = SubmitMode::Batched);
// A resizable landscape window with an accelerated renderer if available,
// else software. nullptr (with an error log) on failure.
std::unique_ptr<RenderBackend> CreateWindowRenderBackend(const RenderBackendOptions& options);

}  // namespace eng
