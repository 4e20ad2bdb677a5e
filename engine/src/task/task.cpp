/*
 * Runs coroutine tasks on behalf of components. Start takes over the coroutine, runs it at once up
 * to its first wait and files it as an Entry; Tick later checks each entry's wait and resumes
 * those that are due. While a coroutine runs, g_running points at its entry, and that is how
 * SetCurrentWait knows where to record the next wait. Ending a task takes two steps: Finish
 * destroys the coroutine and marks the entry dead, and Compact erases dead entries once no tick is
 * walking the list.
 */
#include "eng/task/task.h"

#include <algorithm>

#include "eng/core/assert.h"
#include "eng/core/log.h"
#include "eng/core/time.h"
#include "eng/scene/game_object.h"
#include "eng/scene/world.h"

namespace eng {

struct TaskScheduler::Entry {
  uint64_t id = 0;
  Handle<Component> owner;
  // A plain coroutine handle that frees nothing by itself, so an entry has to pass through Finish
  // before it is erased or the coroutine frame leaks.
  Task::Handle root;
  // The coroutine that asked for the latest wait. It differs from root when an inner awaited task
  // is the one waiting, and it is the one Resume continues.
  std::coroutine_handle<> current;
  detail::WaitKind kind = detail::WaitKind::None;
  double target = 0;
  int waitFrame = 0;
  std::function<bool()> predicate;
  bool dead = false;
  bool running = false;
  bool stopRequested = false;
};

namespace {
TaskScheduler::Entry* g_running = nullptr;
}

namespace detail {
void SetCurrentWait(std::coroutine_handle<> h, WaitKind kind, double value, std::function<bool()> pred) {
  TaskScheduler::Entry* e = g_running;
  if (!e) {
    // Awaited outside a started task (for example a Task driven by hand):
    // nothing will resume it; say so instead of hanging silently.
    Log::Error("a frame task waited without being started through StartTask; it will not resume");
    return;
  }
  e->current = h;
  e->kind = kind;
  // Tick skips the entry until the frame count has passed this one, so even a wait of zero seconds
  // lasts until a later frame.
  e->waitFrame = Time::frameCount();
  e->predicate = std::move(pred);
  switch (kind) {
    case WaitKind::Seconds:
      // The deadline is absolute: waiting 0.5 at time 10.0 stores 10.5.
      e->target = Time::timeAsDouble() + value;
      break;
    case WaitKind::RealSeconds:
      e->target = Time::realtimeAsDouble() + value;
      break;
    default:
      e->target = 0;
      break;
  }
}
namespace {
struct StashedPredicate {
  uint64_t id;
  std::function<bool()> fn;
};
std::vector<StashedPredicate>& Stash() {
  static std::vector<StashedPredicate> stash;
  return stash;
}
uint64_t g_nextStash = 1;
}  // namespace

uint64_t StashPredicate(std::function<bool()> predicate) {
  uint64_t id = g_nextStash++;
  Stash().push_back({id, std::move(predicate)});
  return id;
}

// Hands a stashed predicate back once and removes it. An unknown or already taken id gives an
// empty function, which Tick counts as a true condition.
std::function<bool()> TakePredicate(uint64_t id) {
  auto& stash = Stash();
  for (size_t i = 0; i < stash.size(); ++i) {
    if (stash[i].id == id) {
      std::function<bool()> fn = std::move(stash[i].fn);
      stash.erase(stash.begin() + static_cast<long>(i));
      return fn;
    }
  }
  return {};
}
}  // namespace detail

TaskScheduler::TaskScheduler() = default;
TaskScheduler::~TaskScheduler() { StopEverything(); }

TaskScheduler* TaskScheduler::Current() { return World::HasCurrent() ? &World::Current().tasks() : nullptr; }

TaskHandle TaskScheduler::Start(Component& owner, Task&& task) {
  ENG_ASSERT(task.valid(), "StartTask on " + DescribeObject(&owner) +
                               ": the task is empty (moved from, or already started); pass the coroutine's "
                               "call itself, StartTask(CRun()), once per run");
  if (!task.valid()) return {};
  auto e = std::make_unique<Entry>();
  e->id = nextId_++;
  e->owner = Handle<Component>(&owner);
  e->root = task.release();
  e->current = e->root;
  Entry& ref = *e;
  entries_.push_back(std::move(e));
  Resume(ref);
  // The handle is built before Compact, because a task that ended during its first run is already
  // dead and Compact would free ref.
  TaskHandle h(ref.id);
  if (!ticking_) Compact();
  return h;
}

void TaskScheduler::Resume(Entry& e) {
  // Saved and restored because a running task may start another one, which nests a second Resume
  // inside this one.
  Entry* previous = g_running;
  g_running = &e;
  e.running = true;
  // Cleared first, so that finding None after the resume means SetCurrentWait was not called
  // during this run.
  e.kind = detail::WaitKind::None;
  e.current.resume();
  e.running = false;
  g_running = previous;

  // Completion is tested before stopRequested, so an error stored by a task that was also asked to
  // stop is still passed to Contain.
  if (e.root.done()) {
    if (auto err = e.root.promise().error) Contain("frame task", e.owner.get(), [&] { std::rethrow_exception(err); });
    Finish(e);
    return;
  }
  if (e.stopRequested) {
    Finish(e);
    return;
  }
  if (e.kind == detail::WaitKind::None) {
    // Suspended on something that is not one of our waits: treat as a frame wait.
    e.kind = detail::WaitKind::NextFrame;
    e.waitFrame = Time::frameCount();
  }
}

void TaskScheduler::Finish(Entry& e) {
  // A coroutine may be destroyed only while suspended. A task that stops itself is therefore just
  // flagged, and Resume calls Finish again once control is back.
  if (e.running) {
    e.stopRequested = true;  // destroyed once it reaches its next wait
    return;
  }
  if (e.dead) return;
  // Set before destroy(), since destructors of the coroutine's locals may call back into Stop; the
  // second Finish then returns early.
  e.dead = true;
  if (e.root) {
    Task::Handle root = e.root;
    e.root = {};
    root.destroy();  // also destroys inner tasks it was awaiting
  }
  e.predicate = nullptr;
}

void TaskScheduler::Stop(const TaskHandle& handle) {
  for (auto& e : entries_)
    if (e->id == handle.id() && !e->dead) Finish(*e);
  if (!ticking_) Compact();
}

void TaskScheduler::StopAllOf(const Component& owner) {
  Handle<Component> h(&owner);
  // Indexing and rereading the size tolerate entries appended while Finish runs destructors.
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (!e.dead && e.owner == h) Finish(e);
  }
  if (!ticking_) Compact();
}

void TaskScheduler::StopEverything() {
  for (size_t i = 0; i < entries_.size(); ++i) {
    entries_[i]->running = false;
    Finish(*entries_[i]);
  }
  entries_.clear();
}

bool TaskScheduler::IsRunning(uint64_t id) const {
  for (const auto& e : entries_)
    if (e->id == id) return !e->dead && !e->stopRequested;
  return false;
}

// Counts a task whose stop is still pending, whereas IsRunning already reports that task as
// stopped.
size_t TaskScheduler::runningCount() const {
  size_t n = 0;
  for (const auto& e : entries_)
    if (!e->dead) ++n;
  return n;
}

void TaskScheduler::Tick() {
  ticking_ = true;
  const int frame = Time::frameCount();
  // Fixed before the loop: tasks started during this tick have already had their first run inside
  // Start and are first looked at on the next tick.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.dead) continue;
    if (!e.owner) {
      Finish(e);
      continue;
    }
    if (frame <= e.waitFrame) continue;
    bool ready = false;
    switch (e.kind) {
      case detail::WaitKind::None:
      case detail::WaitKind::NextFrame:
        ready = true;
        break;
      case detail::WaitKind::Seconds:
        // The small tolerance keeps rounding in the stored sum from delaying the task by one more
        // frame.
        ready = Time::timeAsDouble() + 1e-9 >= e.target;
        break;
      case detail::WaitKind::RealSeconds:
        ready = Time::realtimeAsDouble() + 1e-9 >= e.target;
        break;
      case detail::WaitKind::Until:
      case detail::WaitKind::While: {
        bool value = false;
        if (!Contain("frame task wait condition", e.owner.get(), [&] { value = e.predicate ? e.predicate() : true; })) {
          Finish(e);
          continue;
        }
        ready = e.kind == detail::WaitKind::Until ? value : !value;
        break;
      }
    }
    if (ready) Resume(e);
  }
  ticking_ = false;
  Compact();
}

// remove_if keeps the survivors in order, so tasks go on being ticked in the order they were
// started.
void TaskScheduler::Compact() {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->dead; }),
                 entries_.end());
}

// The id is looked up in the scheduler of whichever world is current at the time of the call;
// without a world the answer is false.
bool TaskHandle::IsRunning() const {
  TaskScheduler* s = TaskScheduler::Current();
  return id_ != 0 && s && s->IsRunning(id_);
}

// ---------------------------------------------------------------- Component glue

TaskHandle Component::StartTask(Task&& task) {
  if (!gameObject().activeInHierarchy() || gameObject().IsDestroyPending()) {
    Log::Error("StartTask: " + DescribeObject(this) + " is inactive; activate the object before starting a task on it");
    return {};
  }
  return World::Current().tasks().Start(*this, std::move(task));
}

void Component::StopTask(const TaskHandle& handle) {
  if (World::HasCurrent()) World::Current().tasks().Stop(handle);
}

void Component::StopAllTasks() {
  if (World::HasCurrent()) World::Current().tasks().StopAllOf(*this);
}

}  // namespace eng
