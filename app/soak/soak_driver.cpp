/*
 * Feeds a running game seeded random input and keeps the score of what goes wrong. In each frame
 * Feed, at the end of the Pump phase, schedules gestures, sends the raw events that are due and
 * lets Steer push the game on to another scene when one has stayed long enough; the hooks around
 * it time the frame. The log sink and the watchdog thread live as long as the driver, while the
 * hooks belong to one App, so each run needs its own Attach, and a Detach after it.
 */
#include "app/soak/soak_driver.h"

#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "eng/audio/audio.h"
#include "eng/audio/audio_clip.h"
#include "eng/audio/mixer.h"
#include "eng/render/camera.h"
#include "eng/render/texture.h"
#include "eng/scene/resources.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/world.h"
#include "eng/task/task.h"
#include "eng/tween/tweens.h"
#include "game/core/game_manager.h"
#include "game/core/game_scene_controller.h"
#include "game/core/game_types.h"

namespace nautilo::soak {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFingers = 10;
// Both ends count, hence the plus one; this relies on the chapters' enum values being consecutive.
constexpr int kChapters = static_cast<int>(EGameType::Nautilo_Adventure) - kFirstChapter + 1;

// The highest resident size so far, which never falls again; Linux reports it in kilobytes.
long PeakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// The second number in statm is the resident page count. It is scaled for 4 KB pages, so 25600
// pages give 102400 KB; an unreadable file gives 0.
long CurrentRssKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * 4;
}

bool IsChapter(EGameType t) {
  const int i = static_cast<int>(t);
  return i >= kFirstChapter && i <= static_cast<int>(EGameType::Nautilo_Adventure);
}

}  // namespace

// The watchdog starts here and not in Attach, so time before the first frame and between two
// launches counts towards the hang limit too.
SoakDriver::SoakDriver(SoakOptions options) : options_(options), rng_(options.seed), fingerBusy_(kFingers, false) {
  previousSink_ = eng::Log::SetSink([this](eng::LogLevel level, std::string_view message) { OnLog(level, message); });
  watchdog_ = std::thread([this] { Watch(); });
}

void SoakDriver::Attach(eng::App& app) {
  if (report_.frames > 0) ++report_.relaunches;
  app_ = &app;
  paused_ = false;
  // Events left from the last run are dropped together with the busy flags: a finger whose release
  // was dropped would otherwise stay taken for good. frame_ is not reset and counts on across
  // launches.
  schedule_.clear();
  std::fill(fingerBusy_.begin(), fingerBusy_.end(), false);
  sceneSince_ = frame_;
  steeredAt_ = -1;
  // The scene manager's handlers and the hooks go with the App's engine.
  sceneHandler_ = eng::SceneManager::sceneLoaded.Add([this](const std::string& name) { OnSceneLoaded(name); });
  eng::Engine& engine = app.engine();
  engine.AddHook(eng::Phase::Pump, INT_MIN, "soak.frame", [this] { OnFrameStart(); });
  // After the platform's pump, before the Input phase applies the queue.
  engine.AddHook(eng::Phase::Pump, INT_MAX, "soak.feed", [this] { Feed(); });
  engine.AddHook(eng::Phase::Render, INT_MAX, "soak.frame", [this] { OnFrameEnd(); });
}

void SoakDriver::Detach() {
  eng::SceneManager::sceneLoaded.Remove(sceneHandler_);
  app_ = nullptr;
}

SoakDriver::~SoakDriver() {
  {
    // Setting the flag under the mutex keeps the watchdog from missing the wake between its test
    // and its wait. The thread is joined before the members it reads go away.
    std::lock_guard lock(watchMutex_);
    watchStop_ = true;
  }
  watchWake_.notify_all();
  watchdog_.join();
  eng::Log::SetSink(std::move(previousSink_));
}

// Sorts messages by level and by how their text begins, so a change to those prefixes in the
// engine or game would silence a counter. One message can count both as an error and as an
// exception. The last step is kept for the soft lock report.
void SoakDriver::OnLog(eng::LogLevel level, std::string_view message) {
  if (level == eng::LogLevel::Error) ++report_.errors;
  if (message.starts_with("exception in ")) ++report_.exceptions;
  if (message.starts_with("step ")) lastStep_ = std::string(message);
  if (previousSink_) previousSink_(level, message);
}

void SoakDriver::OnSceneLoaded(const std::string& name) {
  ++report_.sceneLoads[name];
  // Steer sets loopPending_ once the last chapter has been asked for. A figure that keeps growing
  // from one of these lines to the next points to something that is not released between loops.
  if (loopPending_ && name == GameSceneController::GetGameSceneNames(static_cast<EGameType>(kFirstChapter)).front()) {
    loopPending_ = false;
    ++report_.loops;
    std::fprintf(stderr,
                 "soak: loop %d at event %lld, %s loaded: rss %ld KB (peak %ld KB), live objects %zu, tweens %d, "
                 "sequences %d, tasks %zu, textures %d, sound clips %d, voices %d, cached resources %zu\n",
                 report_.loops, static_cast<long long>(report_.events), name.c_str(), CurrentRssKb(), PeakRssKb(),
                 eng::World::Current().liveObjectCount(), eng::Tweens::TweenCount(), eng::Tweens::SequenceCount(),
                 eng::TaskScheduler::Current() ? eng::TaskScheduler::Current()->runningCount() : size_t{0},
                 eng::Texture::liveCount(), eng::AudioClip::liveCount(),
                 eng::Audio::Current() ? eng::Audio::Current()->mixer().liveVoices() : 0,
                 eng::Resources::cachedCount());
  }
  scene_ = name;
  sceneSince_ = frame_;
  // Any scene load answers an outstanding steer, whichever scene it brings.
  steeredAt_ = -1;
  // The watchdog thread reads its own copy of the name under this mutex; scene_ itself is used
  // without a lock.
  std::lock_guard lock(watchMutex_);
  watchScene_ = name;
}

void SoakDriver::OnFrameStart() { frameStart_ = Clock::now(); }

void SoakDriver::OnFrameEnd() {
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - frameStart_).count();
  if (ms > report_.longestFrameMs) {
    report_.longestFrameMs = ms;
    report_.longestFrameScene = scene_;
  }
  if (ms > options_.frameBudgetMs) {
    ++report_.framesOverBudget;
    std::fprintf(stderr, "soak: frame %d in %s took %.0f ms of work\n", frame_, scene_.c_str(), ms);
  }
  report_.frames = frame_;
  // Relaxed order is enough, as the watchdog only looks at whether the number changed and reads no
  // other data through it.
  heartbeat_.fetch_add(1, std::memory_order_relaxed);
}

// Both bounds are included, so Frames(0, 9) == 0 is a chance of one in ten. The gestures share one
// generator, and adding or moving a draw changes all that follows for the same seed.
int SoakDriver::Frames(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

eng::Vec2 SoakDriver::RandomPoint() {
  // Until the camera knows its screen size, the size from the App's options stands in.
  const int w = eng::Camera::screenWidth() > 0 ? eng::Camera::screenWidth() : app_->options().width;
  const int h = eng::Camera::screenHeight() > 0 ? eng::Camera::screenHeight() : app_->options().height;
  std::uniform_real_distribution<float> x(0, static_cast<float>(w)), y(0, static_cast<float>(h));
  return {x(rng_), y(rng_)};
}

// Hands out the lowest free finger, or -1 when all are down. It stays taken until Send delivers
// its Up or Cancel, or until the next Attach.
int SoakDriver::TakeFinger() {
  for (int i = 0; i < kFingers; ++i)
    if (!fingerBusy_[i]) {
      fingerBusy_[i] = true;
      return i;
    }
  return -1;
}

// Keys are absolute frame numbers. A delay of 0 still goes out in the current frame, because Feed
// starts gestures before it sends what is due.
void SoakDriver::Schedule(int inFrames, Pending p) { schedule_.emplace(frame_ + inFrames, p); }

void SoakDriver::Send(const Pending& p) {
  eng::InputState& in = app_->input();
  using K = Pending::Kind;
  switch (p.kind) {
    case K::Down:
      in.FingerDown(p.finger, p.point);
      break;
    case K::Move:
      in.FingerMove(p.finger, p.point);
      break;
    case K::Up:
      in.FingerUp(p.finger, p.point);
      fingerBusy_[p.finger] = false;
      break;
    case K::Cancel:
      in.FingerCancel(p.finger);
      fingerBusy_[p.finger] = false;
      break;
    case K::BackDown:
      in.BackKey(true);
      break;
    case K::BackUp:
      in.BackKey(false);
      break;
    case K::Pause:
      paused_ = true;
      app_->Raise(eng::AppNotice::Pause);
      break;
    case K::Resume:
      paused_ = false;
      app_->Raise(eng::AppNotice::Resume);
      break;
    case K::Idle:
      return;
  }
  ++report_.events;
}

void SoakDriver::StartGesture() {
  using K = Pending::Kind;
  // Out of 100 rolls, 22 are taps, 14 quick taps, 8 holds, 22 one-finger drags, 12 drags with two
  // to five fingers, 7 the back key, 1 a pause and 14 idle time.
  const int roll = Frames(0, 99);
  if (roll < 78) {
    // Touch gestures: tap, quick tap, hold, drag, several fingers.
    const int fingers = roll < 66 ? 1 : Frames(2, 5);
    for (int n = 0; n < fingers; ++n) {
      const int f = TakeFinger();
      // Out of fingers: the gesture ends with those it has, whose releases are already scheduled.
      if (f < 0) return;
      eng::Vec2 at = RandomPoint();
      const int downIn = fingers > 1 ? Frames(0, 2) : 0;
      Schedule(downIn, {K::Down, f, at});
      int upIn = downIn;
      if (roll < 22) {
        upIn += Frames(1, 3);  // tap
      } else if (roll < 36) {
        // quick tap: the release in the same frame as the press
      } else if (roll < 44) {
        upIn += Frames(15, 120);  // hold
      } else {
        // drag: a move a frame for a while, sometimes jumping far
        const int moves = Frames(2, 30);
        std::normal_distribution<float> step(0, 25);
        for (int m = 1; m <= moves; ++m) {
          // One move in twenty jumps to a random point. The others add a small random step to the
          // last point and are not clamped, so a drag can wander off the screen.
          at = Frames(0, 19) == 0 ? RandomPoint() : eng::Vec2(at.x + step(rng_), at.y + step(rng_));
          Schedule(downIn + m, {K::Move, f, at});
        }
        // The release never comes before the last move: down at 1 with 10 moves puts the last move
        // at 11 and the release between 11 and 14.
        upIn += moves + Frames(0, 3);
      }
      // Only gestures with several fingers can be cancelled, each finger with a chance of one in
      // four.
      const bool cancel = fingers > 1 && Frames(0, 3) == 0;
      Schedule(upIn, {cancel ? K::Cancel : K::Up, f, at});
    }
  } else if (roll < 85) {
    Schedule(0, {K::BackDown, 0, {}});
    Schedule(Frames(1, 5), {K::BackUp, 0, {}});
  } else if (roll < 86) {
    Schedule(0, {K::Pause, 0, {}});
    Schedule(Frames(1, 30), {K::Resume, 0, {}});
  } else {
    // A moment without input: films, tweens and steps run on their own.
    Schedule(Frames(1, 90), {K::Idle, 0, {}});
  }
}

void SoakDriver::Feed() {
  ++frame_;
  // The limit waits for a pause to end, so that the scheduled Resume is delivered before the game
  // is told to quit.
  if (report_.events >= options_.events && !paused_) {
    app_->Quit();
    return;
  }
  const bool nothingBusy = std::none_of(fingerBusy_.begin(), fingerBusy_.end(), [](bool b) { return b; });
  // An empty schedule starts a gesture at once. With events waiting but no finger down the chance
  // is 1/4 + 3/4 * 1/10, about a third; with a finger down it is one in ten, which lets gestures
  // overlap.
  if (!paused_ && (schedule_.empty() || (nothingBusy && Frames(0, 3) == 0) || Frames(0, 9) == 0)) StartGesture();
  while (!schedule_.empty() && schedule_.begin()->first <= frame_) {
    Pending p = schedule_.begin()->second;
    schedule_.erase(schedule_.begin());
    if (p.kind != Pending::Kind::Idle) Send(p);
  }
  // While the game itself is paused (a popup asks the child something) its
  // time stands still and a fade waits: that is waiting for an answer.
  if (!paused_ && !GameManager::IsPause) ++awakeFrames_;
  Steer();
}

void SoakDriver::Steer() {
  // A steer is still waiting for its scene. The wait is counted in awake frames: with a limit of
  // 600, a steer at 1000 is reported as a soft lock at 1601.
  if (steeredAt_ >= 0) {
    if (awakeFrames_ - steeredAt_ <= options_.lockFrames) return;
    ++report_.softLocks;
    const auto load = eng::SceneManager::currentLoad();
    std::fprintf(stderr, "soak: soft lock at frame %d: no scene loaded %d frames after a steer from %s (%s; %s)\n",
                 frame_, options_.lockFrames, scene_.c_str(), load ? "a load is pending" : "no load pending",
                 lastStep_.empty() ? "no step begun" : lastStep_.c_str());
    // Forgetting the steer and restarting the stay lets the run go on, and the same lock is not
    // counted again each frame.
    steeredAt_ = -1;
    sceneSince_ = frame_;
    return;
  }
  if (paused_ || frame_ - sceneSince_ <= options_.stayFrames || eng::SceneManager::isLoading()) return;
  bool asked = false;
  if (IsChapter(GameSceneController::GetCurrentGameType()) && scene_ != GameSceneController::LOBBY_SCENE_NAME) {
    // On to the chapter's next scene, as if this one was finished; from its
    // last, back to the lobby.
    if (!GameSceneController::GetNextGameSceneNameOrEmpty(scene_).empty()) {
      // No result is looked at here; if no scene follows, the soft lock check reports it.
      GameSceneController::CompleteGame(scene_);
      asked = true;
    } else {
      asked = GameSceneController::GotoLobby(false);
    }
  } else {
    const auto chapter = static_cast<EGameType>(kFirstChapter + nextChapter_);
    // A refused request leaves nextChapter_ alone, so the same chapter is asked for again on the
    // next frame.
    asked = GameSceneController::LoadAndPlayGame(chapter, false);
    if (asked && ++nextChapter_ == kChapters) {
      nextChapter_ = 0;
      // Counted when the first chapter's first scene is next loaded: a
      // freshly built scene, the same point in every loop.
      loopPending_ = true;
    }
  }
  if (asked) {
    ++report_.steers;
    steeredAt_ = awakeFrames_;
  }
}

void SoakDriver::Watch() {
  // The lock is held except during the wait, which is what makes reading watchStop_ and
  // watchScene_ here sound.
  std::unique_lock lock(watchMutex_);
  int seen = heartbeat_.load();
  const auto limit = std::chrono::duration<double>(options_.hangSeconds);
  while (!watchStop_) {
    if (watchWake_.wait_for(lock, limit, [this] { return watchStop_; })) return;
    const int now = heartbeat_.load();
    // The count is compared once per limit, so a hang is noticed between one and two limits after
    // the last finished frame: 30 to 60 s for a limit of 30.
    if (now == seen) {
      std::fprintf(stderr, "soak: hang: frame %d in %s has not ended after %.0f s\n", now + 1, watchScene_.c_str(),
                   options_.hangSeconds);
      std::abort();
    }
    seen = now;
  }
}

bool SoakDriver::passed() const {
  // Relaunches and opened links are reported in the summary but do not fail the run.
  return report_.errors == 0 && report_.exceptions == 0 && report_.softLocks == 0 && report_.framesOverBudget == 0;
}

std::string SoakDriver::Summary() const {
  std::ostringstream out;
  out << "soak: events " << report_.events << ", frames " << report_.frames << ", seed " << options_.seed << "\n";
  out << "soak: steers " << report_.steers << ", loops of the chapters " << report_.loops
      << ", relaunches after the game quit " << report_.relaunches << "\n";
  out << "soak: errors " << report_.errors << ", contained exceptions " << report_.exceptions << ", soft locks "
      << report_.softLocks << ", links opened " << report_.linksOpened << "\n";
  char buf[160];
  std::snprintf(buf, sizeof buf, "soak: longest frame %.1f ms (%s), frames over %.0f ms: %d\n", report_.longestFrameMs,
                report_.longestFrameScene.c_str(), options_.frameBudgetMs, report_.framesOverBudget);
  out << buf;
  out << "soak: peak rss " << PeakRssKb() / 1024 << " MB\n";
  for (const auto& [name, count] : report_.sceneLoads) out << "soak: scene " << name << " loaded " << count << "\n";
  out << (passed() ? "soak: passed\n" : "soak: FAILED\n");
  return out.str();
}

}  // namespace nautilo::soak
