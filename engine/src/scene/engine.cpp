#include "eng/scene/engine.h"

#include <algorithm>

#include "eng/core/log.h"
#include "eng/core/time.h"
#include "eng/task/task.h"

namespace eng {
namespace {
Engine* g_engine = nullptr;

const char* HookLabel(Phase phase) {
  switch (phase) {
    case Phase::Pump:
      return "Pump hook";
    case Phase::Posts:
      return "Posts hook";
    case Phase::Input:
      return "Input hook";
    case Phase::Physics:
      return "Physics hook";
    case Phase::Animate:
      return "Animate hook";
    case Phase::Render:
      return "Render hook";
    case Phase::Shutdown:
      return "Shutdown hook";
  }
  return "hook";
}
}  // namespace

Engine::Engine(Clock& clock) : clock_(clock) {
  world_.MakeCurrent();
  g_engine = this;
  Time::state() = Time::State{};
  lastClock_ = clock_.Now();
  nextFrameAt_ = lastClock_;
}

Engine::~Engine() {
  RunHooks(Phase::Shutdown);
  if (g_engine == this) g_engine = nullptr;
}

Engine& Engine::Current() {
  if (!g_engine) throw Error("no Engine exists: the app (or HeadlessApp in tests) makes one");
  return *g_engine;
}
bool Engine::HasCurrent() { return g_engine != nullptr; }

Engine::HookId Engine::AddHook(Phase phase, int order, std::string name, std::function<void()> fn) {
  Hook h{nextHook_++, phase, order, std::move(name), std::move(fn)};
  auto pos = std::upper_bound(hooks_.begin(), hooks_.end(), h, [](const Hook& a, const Hook& b) {
    return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
  });
  hooks_.insert(pos, std::move(h));
  return nextHook_ - 1;
}

void Engine::RemoveHook(HookId id) {
  std::erase_if(hooks_, [&](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(Phase phase) {
  // Copy the ids: a hook may add or remove hooks. The scratch list is reused
  // so a steady frame allocates nothing (a nested call gets its own).
  std::vector<HookId> local;
  std::vector<HookId>& ids = hookDepth_ == 0 ? hookScratch_ : local;
  ids.clear();
  for (const Hook& h : hooks_)
    if (h.phase == phase) ids.push_back(h.id);
  ++hookDepth_;
  struct DepthGuard {
    int& d;
    ~DepthGuard() { --d; }
  } guard{hookDepth_};
  for (HookId id : ids) {
    auto it = std::find_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.id == id; });
    if (it == hooks_.end()) continue;
    // Call through the list entry only after checking it is still there; a
    // hook that removes itself is kept alive by this copy.
    std::function<void()> fn = it->fn;
    // The name is looked up only on failure (copying it each frame would
    // allocate), by id: the hook may have removed itself by then.
    detail::ContainWith(fn, [&](std::string_view message) {
      auto now = std::find_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.id == id; });
      LogContained(HookLabel(phase), now != hooks_.end() ? std::string_view(now->name) : "a removed hook", message);
    });
  }
}

void Engine::Post(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(postsMutex_);
  posts_.push_back(std::move(fn));
}

void Engine::RunPosts() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(postsMutex_);
    batch.swap(posts_);
  }
  for (auto& fn : batch) Contain("posted callback", nullptr, fn);
}

void Engine::UpdateTime() {
  Time::State& t = Time::state();
  double now = clock_.Now();
  double raw = std::max(0.0, now - lastClock_);
  lastClock_ = now;
  // After a stall (debugger, minimised window) game time moves at most maxDelta.
  float unscaled = static_cast<float>(std::min<double>(raw, t.maxDelta));
  t.unscaledDelta = unscaled;
  t.delta = unscaled * t.timeScale;
  t.time += t.delta;
  t.realtime = now;
  t.frameCount += 1;
}

void Engine::RunFixedSteps() {
  Time::State& t = Time::state();
  // Fixed steps follow game time: none while the time scale is 0.
  while (t.fixedTime + t.fixedDelta <= t.time + 1e-9) {
    t.fixedTime += t.fixedDelta;
    world_.DispatchFixedUpdate();
    RunHooks(Phase::Physics);
  }
}

void Engine::RunFrame() {
  UpdateTime();
  RunHooks(Phase::Pump);
  RunPosts();
  RunHooks(Phase::Posts);
  RunHooks(Phase::Input);
  world_.RunStartPhase();
  RunFixedSteps();
  world_.DispatchUpdate();
  world_.tasks().Tick();
  RunHooks(Phase::Animate);
  world_.ProcessDelayedDestroys(Time::timeAsDouble());
  world_.DispatchLateUpdate();
  world_.FlushDestroys();
  RunHooks(Phase::Render);
}

void Engine::WaitForNextFrame() {
  int fps = Time::targetFrameRate();
  if (fps <= 0) return;
  double period = 1.0 / fps;
  nextFrameAt_ += period;
  double now = clock_.Now();
  // Fell far behind: start the schedule again instead of rushing frames.
  if (nextFrameAt_ < now - period) nextFrameAt_ = now;
  clock_.WaitUntil(nextFrameAt_);
}

}  // namespace eng
