#pragma once
// Frame tasks: C++20 coroutines owned by a component, resumed by the
// scheduler once per frame (in the frame's task phase).
//
//   eng::Task CFade() {
//     while (alpha < 1) { alpha += eng::Time::deltaTime(); co_await eng::NextFrame{}; }
//   }
//   StartTask(CFade());
//
// Waits: NextFrame{}, WaitSeconds{t} (game time: frozen at time scale 0),
// WaitRealSeconds{t}, WaitUntil{pred}, WaitWhile{pred}, and `co_await
// OtherTask()` which runs the inner task to its end first.
// A started task runs synchronously to its first wait. Every wait resumes on
// a later frame, never the one it began in.
// A task ends when its body returns, when it is stopped (by handle or all of
// its component), or when its owner's object is deactivated or destroyed;
// disabling only the component does not stop it.
// TRAP: never keep a raw pointer across a co_await; re-resolve a Handle.
// TRAP (GCC 12): temporaries inside a co_await expression may be destroyed
// twice. Our awaiters own nothing for that reason, but a lambda written
// inside the expression is such a temporary: if it captures anything that
// owns (shared_ptr, string, std::function), name the awaiter first:
//   eng::WaitUntil ready{[state] { return state->done; }};  co_await ready;
// Exceptions thrown by a task end that task and are logged with the owner's name.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "eng/scene/object.h"

namespace eng {

class Component;
class TaskScheduler;

class Task {
public:
  struct promise_type {
    std::coroutine_handle<> continuation;  // the task awaiting this one
    std::exception_ptr error;
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }

  // Awaiting a task from another task: the inner one starts at once.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> outer) noexcept {
    h_.promise().continuation = outer;
    return h_;
  }
  void await_resume() {
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
  }

  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

private:
  void Reset() {
    if (h_) {
      h_.destroy();
      h_ = {};
    }
  }
  Handle h_;
};

// Identifies a started task; stays valid (IsRunning() false) after it ends.
class TaskHandle {
public:
  TaskHandle() = default;
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  uint64_t id() const { return id_; }
  bool operator==(const TaskHandle&) const = default;
private:
  friend class TaskScheduler;
  explicit TaskHandle(uint64_t id) : id_(id) {}
  uint64_t id_ = 0;
};

namespace detail {
enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until, While };
void SetCurrentWait(std::coroutine_handle<> h, WaitKind kind, double value, std::function<bool()> pred);
uint64_t StashPredicate(std::function<bool()> predicate);
std::function<bool()> TakePredicate(uint64_t id);
}  // namespace detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) { detail::SetCurrentWait(h, detail::WaitKind::NextFrame, 0, {}); }
  void await_resume() const noexcept {}
};
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) { detail::SetCurrentWait(h, detail::WaitKind::Seconds, seconds, {}); }
  void await_resume() const noexcept {}
};
struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) {
    detail::SetCurrentWait(h, detail::WaitKind::RealSeconds, seconds, {});
  }
  void await_resume() const noexcept {}
};
// WaitUntil/WaitWhile keep their predicate in the scheduler, not in the
// awaiter: GCC 12 can destroy a temporary awaiter of a co_await twice, which
// is harmless only for an awaiter that owns nothing (it holds an id).
struct WaitUntil {
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, WaitUntil>)
      // NOLINTNEXTLINE(bugprone-forwarding-reference-overload): the requires clause keeps copies out
      explicit WaitUntil(F&& predicate)
      : id(detail::StashPredicate(std::function<bool()>(std::forward<F>(predicate)))) {}
  uint64_t id;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) {
    detail::SetCurrentWait(h, detail::WaitKind::Until, 0, detail::TakePredicate(id));
  }
  void await_resume() const noexcept {}
};
struct WaitWhile {
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, WaitWhile>)
      // NOLINTNEXTLINE(bugprone-forwarding-reference-overload): the requires clause keeps copies out
      explicit WaitWhile(F&& predicate)
      : id(detail::StashPredicate(std::function<bool()>(std::forward<F>(predicate)))) {}
  uint64_t id;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) {
    detail::SetCurrentWait(h, detail::WaitKind::While, 0, detail::TakePredicate(id));
  }
  void await_resume() const noexcept {}
};

// Runs the frame tasks of one World.
class TaskScheduler {
public:
  TaskScheduler();
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  TaskHandle Start(Component& owner, Task&& task);
  void Stop(const TaskHandle& handle);
  void StopAllOf(const Component& owner);
  void StopEverything();
  bool IsRunning(uint64_t id) const;
  // Resumes every task whose wait is over. Tasks started during the tick are
  // not resumed in it.
  void Tick();
  size_t runningCount() const;

  static TaskScheduler* Current();

  struct Entry;  // defined in the implementation

private:
  void Resume(Entry& e);
  void Finish(Entry& e);
  void Compact();
  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t nextId_ = 1;
  Entry* running_ = nullptr;
  bool ticking_ = false;
};

}  // namespace eng
