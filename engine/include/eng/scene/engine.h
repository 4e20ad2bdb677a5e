#pragma once
// Engine: the World plus the frame driver. One per process (tests make one
// per test). The app layer adds its systems (input, physics, tweens, clips,
// audio, HTTP, rendering) as phase hooks; this layer knows none of them.
//
// One frame, in this fixed order:
//   Pump        platform events
//   Posts       main-thread posts (HTTP completions, native callbacks, loads)
//   Input
//   Start       start phase (loops until no new starts)
//   Fixed       per 0.02 s of game time: FixedUpdate, then the Physics hooks
//   Update
//   Animate     frame tasks, then hooks by order (tweens 100, clips 200,
//               skeletons 300, keyframes 400), then delayed destroys
//   LateUpdate
//   Destroy     the destroy flush
//   Render
// Every hook runs contained: an exception is logged with the phase and the
// hook's name ("exception in Animate hook (tweens): ...") and the frame goes on.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "eng/core/clock.h"
#include "eng/scene/world.h"

namespace eng {

enum class Phase { Pump, Posts, Input, Physics, Animate, Render, Shutdown };

class Engine {
public:
  explicit Engine(Clock& clock);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  World& world() { return world_; }
  Clock& clock() { return clock_; }

  using HookId = uint64_t;
  // Hooks of a phase run by ascending order, then by the order they were added.
  // `name` says whose hook it is in logs ("tweens", "app.render").
  HookId AddHook(Phase phase, int order, std::string name, std::function<void()> fn);
  void RemoveHook(HookId id);

  // Thread-safe: queue fn to run on the main thread in the next Posts phase.
  void Post(std::function<void()> fn);

  // Runs one frame with the time the clock reports now.
  void RunFrame();
  // Waits (on the clock) until the next frame is due by the target frame rate.
  void WaitForNextFrame();

  // Set by the app when the platform asks to quit.
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

private:
  struct Hook {
    HookId id;
    Phase phase;
    int order;
    std::string name;
    std::function<void()> fn;
  };
  void RunHooks(Phase phase);
  void RunPosts();
  void RunFixedSteps();
  void UpdateTime();

  Clock& clock_;
  World world_;
  std::vector<Hook> hooks_;
  std::vector<HookId> hookScratch_;
  int hookDepth_ = 0;
  HookId nextHook_ = 1;
  std::mutex postsMutex_;
  std::vector<std::function<void()>> posts_;
  double lastClock_ = -1;
  double nextFrameAt_ = 0;
  bool quitRequested_ = false;
};

}  // namespace eng
