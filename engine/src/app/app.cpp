/*
 * Owns a whole run of the program: it picks clock, renderer and platform from the options, hooks
 * itself into the engine's frame phases, and tears everything down in a fixed order. Run calls
 * Step repeatedly, Step runs one engine frame, and that frame calls back into Pump, the input hook
 * and AfterRender. Platform notices pass through Raise, which keeps the paused state consistent
 * before listeners hear of them. If no window can be opened, ok_ turns false and neither Step nor
 * Run does any work.
 */
#include "eng/app/app.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "app/app_platform.h"
#include "eng/audio/audio_clip_loader.h"
#include "eng/core/device.h"
#include "eng/core/log.h"
#include "eng/core/random.h"
#include "eng/core/time.h"
#include "eng/data/config.h"
#include "eng/render/camera.h"
#include "eng/render/render_resources.h"
#include "eng/scene/contain.h"
#include "eng/scene/resources.h"

namespace eng {

namespace {
App* g_app = nullptr;
constexpr float kDefaultDpi = 160.0f;

double MsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}
}  // namespace

const char* AppNoticeName(AppNotice n) {
  switch (n) {
    case AppNotice::Pause:
      return "pause";
    case AppNotice::Resume:
      return "resume";
    case AppNotice::FocusLost:
      return "focus lost";
    case AppNotice::FocusGained:
      return "focus gained";
    case AppNotice::LowMemory:
      return "low memory";
    case AppNotice::Stop:
      return "stop";
  }
  return "?";
}

// The suffix is cut before the test for "C", so "C.UTF-8" also yields an empty result.
// "de_DE@euro" becomes "de-DE".
std::string NormaliseLocale(const std::string& raw) {
  std::string s = raw;
  if (auto dot = s.find_first_of(".@"); dot != std::string::npos) s.resize(dot);
  if (s.empty() || s == "C" || s == "POSIX") return {};
  for (char& c : s)
    if (c == '_') c = '-';
  return s;
}

App* App::Current() { return g_app; }

App::App(AppOptions options) : options_(std::move(options)) {
  // A start time given by the caller lets the cold start figure include work done before this
  // constructor.
  start_ = options_.startTime.value_or(std::chrono::steady_clock::now());
  if (g_app) Log::Warning("a second App was made while another exists; the newest one is App::Current()");
  g_app = this;

  if (options_.headless && !options_.realTimeHeadless) {
    auto manual = std::make_unique<ManualClock>(1.0 / 30.0);
    // Borrowed pointer into clock_, which owns the object. Step and Run also test it to tell a
    // manual clock from a real one.
    manual_ = manual.get();
    clock_ = std::move(manual);
  } else {
    clock_ = std::make_unique<RealClock>();
  }
  engine_ = std::make_unique<Engine>(*clock_);
  InputState::SetCurrent(&input_);
  if (options_.seed) Random::Current().Seed(*options_.seed);

  SetUpPlatform();
  // Leaves the render system, device facts and hooks unmade. The engine does exist by now, so
  // Shutdown still runs its full sequence and has to cope with an empty render_.
  if (!ok_) return;
  render_ = std::make_unique<RenderSystem>(*backend_);
  FillDeviceFacts();

  if (!options_.scriptPath.empty()) {
    // A broken script is bad input, not a failing handler: it is reported
    // with its file and line and left out, and the game runs without it.
    try {
      script_ = InputScript::LoadFile(options_.scriptPath);
    } catch (const std::exception& e) {
      Log::Error(std::string("input script not used: ") + e.what());
    }
  }

  // The hooks capture this, so the engine must not run a frame once the App is gone. Shutdown
  // destroys the engine before the renderer and platform the hooks use.
  engine_->AddHook(Phase::Pump, 0, "app.pump", [this] { Pump(); });
  engine_->AddHook(Phase::Input, 0, "app.input", [this] {
    // Scripted input for this frame number goes into input_ before NewFrame is called for the same
    // frame.
    if (script_) script_->Play(Time::frameCount(), input_);
    input_.NewFrame(clock_->Now());
  });
  engine_->AddHook(Phase::Render, 0, "app.render", [this] {
    render_->RenderFrame();
    AfterRender();
  });
}

// Sets backend_ and platform_ on every path, including the failed window, so later code can call
// through them without null checks. Only a failed window clears ok_. A missing software renderer
// just falls back to the null one, and the run goes on.
void App::SetUpPlatform() {
  if (options_.headless) {
    int w = options_.width, h = options_.height;
    if (!options_.nullRenderer) backend_ = CreateOffscreenRenderBackend(w, h);
    if (!backend_) {
      if (!options_.nullRenderer) Log::Warning("headless: no software renderer; drawing nothing");
      backend_ = CreateNullRenderBackend(w, h);
    }
    platform_ = options_.nullRenderer ? CreateNullPlatform() : CreateSdlPlatform(input_, nullptr, true);
  } else {
    RenderBackendOptions ro;
    ro.title = options_.title;
    ro.width = options_.width;
    ro.height = options_.height;
    backend_ = CreateWindowRenderBackend(ro);
    if (!backend_) {
      Log::Error("cannot open the game window; try --headless on a machine without a display");
      ok_ = false;
      backend_ = CreateNullRenderBackend(0, 0);
      platform_ = CreateNullPlatform();
      return;
    }
    platform_ = CreateSdlPlatform(input_, backend_->nativeWindow(), false);
    input_.set_mousePresent(platform_->HasMouse());
    Log::Info("renderer: " + backend_->name());
  }
  if (!options_.screenshotPath.empty()) backend_->set_keepFrames(true);
}

void App::FillDeviceFacts() {
  DeviceFacts& d = DeviceFacts::Current();
  int w = 0, h = 0;
  // A backend that cannot tell its size leaves w and h unused, and the requested size is taken
  // instead, with negative values raised to 0.
  if (backend_->OutputSize(w, h)) {
    d.screenWidth = w;
    d.screenHeight = h;
  } else {
    d.screenWidth = std::max(0, options_.width);
    d.screenHeight = std::max(0, options_.height);
  }
  Camera::SetScreenSize(d.screenWidth, d.screenHeight);
  float dpi = platform_->DisplayDpi();
  d.dpi = dpi > 0 ? dpi : kDefaultDpi;
#if defined(__ANDROID__)
  d.platform = Platform::Android;
#else
  d.platform = options_.headless ? Platform::Headless : Platform::Desktop;
#endif
  // The option wins over the platform's language, and "en" is the last resort, so systemLanguage
  // is never left empty.
  std::string lang = options_.lang.empty() ? platform_->PreferredLanguage() : options_.lang;
  d.systemLanguage = lang.empty() ? "en" : lang;
  d.developmentBuild = options_.dev;

  // Asset folder: option, then the environment, then next to the executable.
  if (!options_.assetDir.empty()) {
    assetDir_ = options_.assetDir;
  } else if (const char* env = std::getenv("NAUTILO_ASSETS"); env && *env) {
    assetDir_ = env;
  } else {
    std::string base = platform_->BasePath();
    // A base of "/opt/game/bin/" gives "/opt/game/assets". The ".." is removed from the text
    // alone, without asking the file system, so symbolic links are not followed here. With no
    // known base the folder is relative to the working directory.
    assetDir_ = base.empty() ? "assets" : (std::filesystem::path(base) / ".." / "assets").lexically_normal().string();
  }

  std::string config = options_.configPath;
  if (config.empty()) {
    std::filesystem::path def = std::filesystem::path(assetDir_) / "config" / "default.json";
    std::error_code ec;
    // The default file is optional and is used only if it exists. A path given in the options goes
    // to Config::Load unchecked. The error_code overload keeps a failed lookup from throwing.
    if (std::filesystem::is_regular_file(def, ec)) config = def.string();
  }
  // Read here, once for the run: a bad file is reported once, and every
  // reader (the game's settings) takes its keys from Config::Current().
  Config::Install(config.empty() ? Config{} : Config::Load(config));
  Resources::set_assetRoot(assetDir_);
  // Every loader of a file type is registered here, once, for the game and
  // for tests that run the App alike.
  RegisterRenderResources();
  RegisterAudioLoaders();
}

App::~App() {
  // Runs while g_app still points here, so handlers and systems being shut down can still reach
  // App::Current(). The check afterwards leaves a newer App in place.
  Shutdown();
  if (g_app == this) g_app = nullptr;
}

void App::Shutdown() {
  // An empty engine_ marks a finished shutdown, which makes a second call, such as the
  // destructor's after an explicit one, do nothing.
  if (!engine_) return;
  // Pump may already have delivered the stop, in which case listeners are not told again.
  if (!stopped_) {
    // The desktop has no background: quitting is the pause and the stop.
    if (!paused_) Raise(AppNotice::Pause);
    Raise(AppNotice::Stop);
    stopped_ = true;
  }
  // Systems go before the core they hooked into, newest first.
  while (!systems_.empty()) {
    Contain("shutting down the system", std::string_view(systems_.back().first),
            [&] { systems_.back().second.reset(); });
    // The name handed to Contain is a view into this entry, so the entry may go only after that
    // call has returned.
    systems_.pop_back();
  }
  engine_.reset();  // destroys the scenes while renderer and input still exist
  render_.reset();
  // Another input state may have been made current since, and that one must stay.
  if (&InputState::Current() == &input_) InputState::SetCurrent(nullptr);
  platform_.reset();
  backend_.reset();
}

void App::Install(const std::vector<SystemInstaller>& installers) {
  for (const SystemInstaller& inst : installers) {
    // A system that fails to install is left out; the others still come up.
    Contain("installing the system", std::string_view(inst.name), [&] {
      std::unique_ptr<AppSystem> sys = inst.install ? inst.install(*this) : nullptr;
      // Install order is kept because Shutdown walks this list backwards. An installer without a
      // function is still recorded, with a null system.
      systems_.emplace_back(inst.name, std::move(sys));
    });
  }
}

// Pause and Resume are dropped when they would not change the state, so listeners see them
// strictly in turn. The flag changes before the listeners run, so a handler that raises the same
// notice again gets no second round. Other notices pass straight through, and callers guard Stop
// with stopped_.
void App::Raise(AppNotice notice) {
  if (notice == AppNotice::Pause) {
    if (paused_) return;
    paused_ = true;
    // A finger that was down when the app left is gone when it comes back.
    input_.CancelAll();
  } else if (notice == AppNotice::Resume) {
    if (!paused_) return;
    paused_ = false;
  }
  Log::Info(std::string("app notice: ") + AppNoticeName(notice));
  notices.Invoke(notice);
}

void App::Pump() {
  AppPlatform::PumpResult r = platform_->Pump();
  for (AppNotice n : r.notices) {
    if (n == AppNotice::Stop) {
      if (stopped_) continue;
      // Listeners can rely on a pause coming before the stop, even if the platform reports only
      // the stop.
      if (!paused_) Raise(AppNotice::Pause);
      Raise(AppNotice::Stop);
      stopped_ = true;
    } else {
      Raise(n);
    }
  }
  // This is only a request: the current RunFrame call returns first, and Step then reports it to
  // the caller.
  if (r.quit) engine_->RequestQuit();
}

// "shots/{frame}.png" at frame 30 gives "shots/30.png". Without the placeholder the number goes
// before the extension, so "out/run.png" gives "out/run_30.png".
std::string App::ScreenshotPathFor(const std::string& pattern, int frame) {
  static constexpr std::string_view kFrame = "{frame}";
  std::string num = std::to_string(frame);
  if (pattern.find(kFrame) != std::string::npos) {
    std::string out = pattern;
    // Each search resumes behind the number just inserted, so replaced text is not scanned again.
    for (size_t pos = out.find(kFrame); pos != std::string::npos; pos = out.find(kFrame, pos + num.size()))
      out.replace(pos, kFrame.size(), num);
    return out;
  }
  std::filesystem::path p(pattern);
  std::string stem = p.stem().string() + "_" + num + p.extension().string();
  return (p.parent_path() / stem).string();
}

void App::AfterRender() {
  int frame = Time::frameCount();
  // A negative coldStartMs_ means not measured yet, so the time is taken once, after the first
  // rendered frame.
  if (render_->renderedFrames() == 1 && coldStartMs_ < 0) {
    coldStartMs_ = MsSince(start_);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", coldStartMs_);
    Log::Info(std::string("cold start: first frame presented after ") + buf + " ms");
  }
  DeviceFacts& d = DeviceFacts::Current();
  d.screenWidth = Camera::screenWidth() > 0 ? Camera::screenWidth() : d.screenWidth;
  d.screenHeight = Camera::screenHeight() > 0 ? Camera::screenHeight() : d.screenHeight;

  if (!options_.screenshotPath.empty()) {
    // An interval of 10 writes frames 10, 20 and so on, each to its own path. Without an interval
    // only the last frame of a limited run is written here, and Run covers runs that end in
    // another way.
    if (options_.screenshotEvery > 0 && frame % options_.screenshotEvery == 0)
      SaveRunScreenshot(ScreenshotPathFor(options_.screenshotPath, frame));
    else if (options_.screenshotEvery <= 0 && options_.frames > 0 && frame == options_.frames)
      SaveRunScreenshot(options_.screenshotPath);
  }
  // Asked for by game code: a failure is logged but does not fail the run.
  for (const std::string& path : pendingShots_) SaveScreenshot(path);
  // Each request gets one attempt, and a failed one is not carried over to the next frame.
  pendingShots_.clear();
}

bool App::SaveScreenshot(const std::string& path) {
  if (!backend_->SaveScreenshot(path)) return false;  // the backend logged why
  Log::Info("screenshot " + path);
  return true;
}

// The failure is remembered rather than ending the run: the remaining frames still play, and Run
// returns 1 at the end.
void App::SaveRunScreenshot(const std::string& path) {
  if (!SaveScreenshot(path)) screenshotFailed_ = true;
}

bool App::Step() {
  if (!ok_) return false;
  // The manual clock moves before the frame, so the frame already runs at the new time. The frame
  // that asks to quit is still counted below.
  if (manual_) manual_->Step();
  engine_->RunFrame();
  ++framesRun_;
  return !engine_->quitRequested();
}

int App::Run() {
  if (!ok_) return 1;
  while (true) {
    bool go = Step();
    if (!go) break;
    if (options_.frames > 0 && framesRun_ >= options_.frames) break;
    // A manual clock does not follow real time, so those runs go as fast as the frames can be
    // computed.
    if (!manual_) engine_->WaitForNextFrame();
  }
  // A run that quits before its last frame (or runs until closed) still
  // leaves the promised picture: the last frame drawn.
  if (!options_.screenshotPath.empty() && options_.screenshotEvery <= 0 &&
      (options_.frames <= 0 || framesRun_ < options_.frames)) {
    // With a limit of 100, a quit after 40 frames is saved here, while a run that reaches 100 is
    // left to AfterRender.
    SaveRunScreenshot(options_.screenshotPath);
  }
  Log::Info("ran " + std::to_string(framesRun_) + " frames");
  if (screenshotFailed_) {
    Log::Error("a screenshot of this run could not be written; exiting with status 1");
    return 1;
  }
  return 0;
}

}  // namespace eng
