#pragma once
// Run-long state: what the game keeps for a whole run outside any object —
// the static fields of its design (GameManager::Language,
// Util::internetConnection), singleton slots, static events, caches.
// Every such value is a RunLong<T>. A RunLong registers itself when it is
// constructed, and GameRun::Restart() puts every registered one back to the
// value it was constructed with, so a new run (each test, a restart) never
// sees what an earlier one left, and nobody keeps a list of them by hand.
// A test reads the sources of game/ and content/ and refuses a static or
// namespace-scope variable that is neither const nor a RunLong.
//
// A RunLong<T> reads like its T: it converts to T&, takes assignments, and
// `->` / `*` reach the value (`GameManager::onPaused->Add(...)`).
// Not for constants (use constexpr/const). Main thread only.
#include <functional>
#include <optional>
#include <utility>

namespace nautilo {

class RunLongBase {
public:
  RunLongBase(const RunLongBase&) = delete;
  RunLongBase& operator=(const RunLongBase&) = delete;

protected:
  RunLongBase();
  virtual ~RunLongBase();

private:
  friend class GameRun;
  virtual void Restore() = 0;
};

template <class T> class RunLong final : public RunLongBase {
public:
  RunLong() : make_([](std::optional<T>& v) { v.emplace(); }) { make_(value_); }
  // Keeps copies of `initial` to build the value again at every restart.
  template <class First, class... Rest> explicit RunLong(First first, Rest... rest)
      : make_([first = std::move(first), ... rest = std::move(rest)](std::optional<T>& v) {
          v.emplace(first, rest...);
        }) {
    make_(value_);
  }

  operator T&() { return *value_; }
  operator const T&() const { return *value_; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  template <class U> RunLong& operator=(U&& v) {
    *value_ = std::forward<U>(v);
    return *this;
  }

private:
  // Destroyed first, then built again: an event's handlers, a cache's
  // entries go with the old value.
  void Restore() override {
    value_.reset();
    make_(value_);
  }

  std::function<void(std::optional<T>&)> make_;
  std::optional<T> value_;
};

// One run of the game. Constructing one starts from fresh run-long state;
// destroying it leaves fresh state behind, so nothing of the run outlives
// it. A process starts fresh anyway; tests start a run per test.
class GameRun {
public:
  GameRun() { Restart(); }
  ~GameRun() { Restart(); }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Every RunLong back to its initial value, in the order they were made.
  static void Restart();
};

}  // namespace nautilo
