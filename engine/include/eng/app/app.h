#pragma once
// App: the composition of a running game. Owns the clock, the Engine, the
// input state, the render backend and the render system, and wires them into
// the frame phases:
//   Pump    SDL events: quit, window size, minimise/restore, app lifecycle;
//           touches, mouse and keys go to the input state
//   Input   the input script (if any), then the frame's input state
//   Render  collect, sort, draw, present; screenshots
// Other modules (audio, HTTP, physics, tweens, clips, scenes) join through
// SystemInstallers, installed in order after the core and torn down in
// reverse order before it.
//
// Windowed: a real clock, paced to Time::targetFrameRate(). Headless: a
// manual clock stepped 1/30 s per frame (as fast as the machine goes), a
// software renderer on an offscreen surface, no window, no audio device.
// One App per process at a time; main thread only.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "eng/core/clock.h"
#include "eng/event/event.h"
#include "eng/input/input.h"
#include "eng/input/input_script.h"
#include "eng/render/render_backend.h"
#include "eng/render/render_system.h"
#include "eng/scene/engine.h"

namespace eng {

struct AppOptions {
  bool headless = false;
  // Frames to run; 0 = until asked to quit.
  int frames = 0;
  // A PNG of the last frame, or with screenshotEvery > 0 of every Nth frame
  // ("{frame}" in the path becomes the frame number, else "_<frame>" goes
  // before the extension).
  std::string screenshotPath;
  int screenshotEvery = 0;
  std::string scriptPath;
  // The user's data folder (preferences); empty = the platform default.
  std::string dataDir;
  // Build settings file; empty = "<assets>/config/default.json" when present.
  std::string configPath;
  // Baked assets; empty = $NAUTILO_ASSETS, else "../assets" next to the executable.
  std::string assetDir;
  // "ko" or "en" overrides the system language; empty = detect.
  std::string lang;
  std::optional<uint64_t> seed;
  bool dev = false;
  int width = 1280, height = 720;
  // Headless only: use the real clock (and pacing) instead of the manual one.
  bool realTimeHeadless = false;
  // Headless only: no SDL at all (null renderer, no pixels).
  bool nullRenderer = false;
  // The window title; the game sets its own name.
  std::string title;
  // When the process started, for the cold-start figure; default: App construction.
  std::optional<std::chrono::steady_clock::time_point> startTime;
};

// Platform notices, mapped from SDL's app and window events.
enum class AppNotice : uint8_t {
  Pause,   // going to the background / minimised (also at quit)
  Resume,  // back in the foreground
  FocusLost,
  FocusGained,
  LowMemory,
  Stop,  // the process is about to end
};
const char* AppNoticeName(AppNotice notice);

class App;
class AppPlatform;

// Something another module adds to the app: it installs its hooks and
// returns an object the app keeps alive until shutdown (or nullptr).
class AppSystem {
public:
  virtual ~AppSystem() = default;
};
struct SystemInstaller {
  std::string name;
  std::function<std::unique_ptr<AppSystem>(App&)> install;
};

class App {
public:
  explicit App(AppOptions options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // False when the platform could not be set up (no window, no renderer);
  // the reason was logged.
  bool ok() const { return ok_; }

  // Installs systems in order; an installer that throws is logged and skipped.
  void Install(const std::vector<SystemInstaller>& installers);

  // Runs frames until quit (or options.frames). Returns the process exit
  // code: 1 when a screenshot the options asked for could not be written.
  int Run();
  // One frame (pacing excluded); false once a quit was asked for.
  bool Step();
  // Ends the run after the current frame.
  void Quit() { engine_->RequestQuit(); }

  Engine& engine() { return *engine_; }
  Clock& clock() { return *clock_; }
  // The manual clock of a headless run; nullptr with a real clock.
  ManualClock* manualClock() { return manual_; }
  InputState& input() { return input_; }
  RenderBackend& renderBackend() { return *backend_; }
  RenderSystem& renderSystem() { return *render_; }
  const AppOptions& options() const { return options_; }
  const std::string& assetDir() const { return assetDir_; }
  int framesRun() const { return framesRun_; }
  // Milliseconds from start to the first presented frame; <0 before it.
  double coldStartMs() const { return coldStartMs_; }

  // Platform notices (pause, resume, focus, low memory, stop).
  Event<AppNotice> notices{"App.notices"};
  // Delivers a notice as the platform would (the soak driver raises them):
  // a pause cancels every touch; a pause while paused, or a resume while
  // not, is dropped, so listeners always see them alternate.
  void Raise(AppNotice notice);

  // Writes the next rendered frame to `path` (after Render). A failure is
  // logged; unlike one of options.screenshotPath it does not fail the run.
  void RequestScreenshot(std::string path) { pendingShots_.push_back(std::move(path)); }
  static std::string ScreenshotPathFor(const std::string& pattern, int frame);

  static App* Current();

private:
  void SetUpPlatform();
  void FillDeviceFacts();
  void Pump();
  void AfterRender();
  // Writes one screenshot; logs it when written (the backend logs a failure).
  bool SaveScreenshot(const std::string& path);
  // The same for a screenshot of options.screenshotPath, whose failure fails the run.
  void SaveRunScreenshot(const std::string& path);
  void Shutdown();

  AppOptions options_;
  std::chrono::steady_clock::time_point start_;
  std::unique_ptr<Clock> clock_;
  ManualClock* manual_ = nullptr;
  std::unique_ptr<Engine> engine_;
  InputState input_;
  std::unique_ptr<RenderBackend> backend_;
  std::unique_ptr<RenderSystem> render_;
  std::unique_ptr<AppPlatform> platform_;
  std::optional<InputScript> script_;
  std::vector<std::pair<std::string, std::unique_ptr<AppSystem>>> systems_;
  std::vector<std::string> pendingShots_;
  std::string assetDir_;
  bool ok_ = true;
  bool paused_ = false;
  bool stopped_ = false;
  bool screenshotFailed_ = false;
  bool videoStarted_ = false;
  int framesRun_ = 0;
  double coldStartMs_ = -1;
};

}  // namespace eng
