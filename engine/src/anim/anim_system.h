#pragma once
// The lists of players the animation-phase hooks advance. A component joins
// in OnEnable and leaves in OnDisable (and, as a last resort, in its
// destructor), so a listed pointer is always a live, enabled component.
// Leaving during a tick leaves a hole that the tick skips; joining during a
// tick takes effect from the next frame.
#include <algorithm>
#include <vector>

namespace eng {
class Engine;
class VectorClipController;
class SkeletonAnimation;
class KeyframeAnimation;
}  // namespace eng

namespace eng::anim_detail {

template <class T> class PlayerList {
public:
  void Add(T* item) {
    if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
  }
  void Remove(T* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    if (depth_ > 0) {
      *it = nullptr;
      holes_ = true;
    } else {
      items_.erase(it);
    }
  }
  template <class F> void ForEach(F&& fn) {
    ++depth_;
    const size_t n = items_.size();
    for (size_t i = 0; i < n; ++i)
      if (T* item = items_[i]) fn(*item);
    if (--depth_ == 0 && holes_) {
      std::erase(items_, nullptr);
      holes_ = false;
    }
  }
  size_t size() const { return items_.size(); }

private:
  std::vector<T*> items_;
  int depth_ = 0;
  bool holes_ = false;
};

PlayerList<VectorClipController>& Clips();
PlayerList<SkeletonAnimation>& Skeletons();
PlayerList<KeyframeAnimation>& Keyframes();

// Installs the hooks on the current engine if it has none yet.
void EnsureInstalled();

}  // namespace eng::anim_detail
