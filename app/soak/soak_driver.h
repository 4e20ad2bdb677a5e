#pragma once
// SoakDriver: a seeded stream of random input fed to the running game
// through the real input path (the App's InputState, queued in the Pump
// phase and applied by the Input phase like the platform's own events):
// taps, quick taps (press and release in one frame), holds, drags,
// multi-finger presses, back-key presses and pause/resume notices.
//
// It steers: when the game stays in one scene longer than `stayFrames`, it
// asks the game itself to move on (GameSceneController::CompleteGame to the
// chapter's next scene, GotoLobby from its last, LoadAndPlayGame of the next
// chapter from anywhere else), so every scene is reached again and again.
// A watchdog counts a soft lock when a steer is not followed by a scene load
// within `lockFrames` (frames while paused do not count), and logs where
// the game is stuck (scene, last step begun). A second watchdog, a thread,
// aborts the process when one frame does not end within `hangSeconds` of
// wall time, naming the scene and the frame.
//
// Main thread only (but the hang watchdog).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "eng/app/app.h"
#include "eng/core/log.h"

namespace nautilo::soak {

struct SoakOptions {
  // Raw input events to send (downs, moves, ups, cancels, back key, notices).
  int64_t events = 5000;
  uint64_t seed = 1;
  // Frames in one scene before the driver steers the game on (30 a second).
  int stayFrames = 1800;
  // Frames (not paused) after a steer within which a scene must load.
  int lockFrames = 600;
  // Wall-clock work of one frame counted as too long.
  double frameBudgetMs = 700;
  // Wall-clock seconds one frame may take before the process is aborted.
  double hangSeconds = 60;
};

struct SoakReport {
  int64_t events = 0;
  int frames = 0;
  std::map<std::string, int> sceneLoads;
  int steers = 0;
  int softLocks = 0;
  int errors = 0;
  int exceptions = 0;
  int linksOpened = 0;
  int framesOverBudget = 0;
  double longestFrameMs = 0;
  std::string longestFrameScene;
  int loops = 0;
  int relaunches = 0;
  long peakRssKb = 0;
};

class SoakDriver {
public:
  explicit SoakDriver(SoakOptions options);
  ~SoakDriver();
  SoakDriver(const SoakDriver&) = delete;
  SoakDriver& operator=(const SoakDriver&) = delete;

  // Joins a run of the game (hooks into its engine), and leaves it when
  // the App is gone. A run that ended before the stream did was the game
  // quitting (the lobby's exit popup): the caller launches the game again
  // and attaches the driver to it, as a child reopens the app.
  void Attach(eng::App& app);
  void Detach();
  // Every event of the stream was sent.
  bool done() const { return report_.events >= options_.events; }

  const SoakReport& report() const { return report_; }
  // The summary: counts, scenes, frames; one "name: value" per line.
  std::string Summary() const;
  // True when the run had no error, contained exception, soft lock or
  // frame over the budget.
  bool passed() const;
  // The recording link opener's count (a soak never opens a browser).
  void CountLinkOpened() { ++report_.linksOpened; }

private:
  struct Pending {
    // Idle sends nothing: it holds the stream still until its frame.
    enum class Kind : uint8_t { Down, Move, Up, Cancel, BackDown, BackUp, Pause, Resume, Idle };
    Kind kind;
    int finger = 0;
    eng::Vec2 point;
  };

  void OnFrameStart();
  void OnFrameEnd();
  void Feed();
  void StartGesture();
  void Schedule(int inFrames, Pending p);
  void Send(const Pending& p);
  void Steer();
  void Watch();
  void OnSceneLoaded(const std::string& name);
  void OnLog(eng::LogLevel level, std::string_view message);
  eng::Vec2 RandomPoint();
  int TakeFinger();
  int Frames(int lo, int hi);

  eng::App* app_ = nullptr;
  SoakOptions options_;
  SoakReport report_;
  std::mt19937_64 rng_;
  // Frame -> events to send at the start of that frame, in order.
  std::multimap<int, Pending> schedule_;
  std::vector<bool> fingerBusy_;
  bool paused_ = false;
  int frame_ = 0;
  // Frames run while neither the app nor the game is paused (the game stands
  // still then): the soft-lock watch counts only these.
  int awakeFrames_ = 0;
  int sceneSince_ = 0;
  int steeredAt_ = -1;
  int nextChapter_ = 0;
  bool loopPending_ = false;
  std::string scene_;
  std::string lastStep_;
  eng::Log::Sink previousSink_;
  eng::Subscription sceneHandler_{};

  // The hang watchdog.
  std::chrono::steady_clock::time_point frameStart_;
  std::atomic<int> heartbeat_{0};
  std::mutex watchMutex_;
  std::condition_variable watchWake_;
  bool watchStop_ = false;
  std::string watchScene_;
  std::thread watchdog_;
};

}  // namespace nautilo::soak
