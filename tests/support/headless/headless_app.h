#pragma once
// HeadlessApp: the whole engine as the game runs it, without a window: the
// App in headless mode (manual clock, 1/30 s per frame; a software renderer
// on an offscreen surface, or the null renderer; no audio device), plus
// pointer injection, pixel reads and a capture of the log.
//
// Pointer calls queue raw events; they take effect in the next frame's
// Input phase, like real touches. Tap and Drag run the frames they need.
// World points are converted through the main camera at the time of the call.
// One HeadlessApp at a time; main thread only.
#include <functional>
#include <memory>
#include <string>

#include "eng/app/app.h"
#include "eng/core/math.h"
#include "eng/render/draw_list.h"
#include "support/light/log_capture.h"

namespace testing_support {

struct HeadlessOptions {
  int width = 1280, height = 720;
  // false: the null renderer (no SDL, no pixels) for logic tests.
  bool pixels = true;
  std::string scriptPath;
};

class HeadlessApp {
public:
  explicit HeadlessApp(HeadlessOptions options = {});
  ~HeadlessApp();
  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  eng::App& app() { return *app_; }
  eng::Engine& engine() { return app_->engine(); }
  eng::World& world() { return app_->engine().world(); }
  eng::InputState& input() { return app_->input(); }
  LogCapture& log() { return log_; }

  void RunFrames(int n);
  // Runs frames until `pred` holds (checked after each frame); true if it did
  // within maxFrames.
  bool RunUntil(const std::function<bool()>& pred, int maxFrames);

  // --- pointers at screen pixels (origin bottom-left)
  void Press(eng::Vec2 screen, int finger = 0);
  void Move(eng::Vec2 screen, int finger = 0);
  void Release(eng::Vec2 screen, int finger = 0);
  // Press, one frame, release, one frame.
  void Tap(eng::Vec2 screen, int finger = 0);
  // Press, then `frames` frames each moving an even step, then release; runs
  // frames + 2 frames in all.
  void Drag(eng::Vec2 from, eng::Vec2 to, int frames = 10, int finger = 0);
  // --- the same at world points
  void PressWorld(eng::Vec2 world, int finger = 0) { Press(ToScreen(world), finger); }
  void MoveWorld(eng::Vec2 world, int finger = 0) { Move(ToScreen(world), finger); }
  void ReleaseWorld(eng::Vec2 world, int finger = 0) { Release(ToScreen(world), finger); }
  void TapWorld(eng::Vec2 world, int finger = 0) { Tap(ToScreen(world), finger); }
  void DragWorld(eng::Vec2 from, eng::Vec2 to, int frames = 10, int finger = 0) {
    Drag(ToScreen(from), ToScreen(to), frames, finger);
  }
  eng::Vec2 ToScreen(eng::Vec2 world) const;

  // --- pixels of the last rendered frame
  bool Screenshot(const std::string& path);
  // Screen pixel (origin bottom-left); opaque magenta when unreadable, so a
  // test comparing colours fails loudly.
  eng::Color32 ReadPixel(int x, int y);
  // Changes the output size (0x0 stands for a minimised window).
  void SetScreenSize(int width, int height);

private:
  LogCapture log_;  // first: captures what the App logs while starting
  std::unique_ptr<eng::App> app_;
};

}  // namespace testing_support
