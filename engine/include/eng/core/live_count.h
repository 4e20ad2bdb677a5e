#pragma once
// LiveCount<T>: how many T exist now, kept by a member of T (so a
// constructor that throws after its members were made still leaves the count
// right). For leak hunting: a soak reads the counts between loops of the
// game. Atomic, since loaders may make objects off the main thread.
#include <atomic>

namespace eng {

template <class T> class LiveCount {
public:
  LiveCount() noexcept { count_.fetch_add(1, std::memory_order_relaxed); }
  LiveCount(const LiveCount&) noexcept : LiveCount() {}
  LiveCount& operator=(const LiveCount&) noexcept { return *this; }
  ~LiveCount() { count_.fetch_sub(1, std::memory_order_relaxed); }

  static int count() noexcept { return count_.load(std::memory_order_relaxed); }

private:
  static inline std::atomic<int> count_{0};
};

}  // namespace eng
