// User code run by the tweens: callbacks, sequence steps and OnKill, each
// at one containment boundary.
#include "tween/tween_manager.h"

namespace eng::detail {

bool TweenManager::Call(uint32_t index, TweenFunction<void()> TweenNode::*slot, std::string_view what) {
  TweenNode& n = At(index);
  const uint32_t generation = n.generation;
  TweenNode& root = At(RootOf(index));
  const uint32_t epoch = root.epoch;
  // Run a moved-out copy: the callback may replace its own slot.
  TweenFunction<void()> fn = std::move(n.*slot);
  const bool returned = Guard(index, what, fn);
  const bool live = Live(index, generation);
  if (live && !(n.*slot)) n.*slot = std::move(fn);
  return returned && live && root.epoch == epoch;
}

bool TweenManager::CallItem(uint32_t seq, SequenceItem& item) {
  const uint32_t generation = At(seq).generation;
  TweenNode& root = At(RootOf(seq));
  const uint32_t epoch = root.epoch;
  if (!Guard(seq, "tween sequence callback", item.callback)) return false;
  return Live(seq, generation) && root.epoch == epoch;
}

void TweenManager::KillNow(uint32_t index, bool fireOnKill) {
  TweenNode& n = At(index);
  if (!n.live()) return;
  TweenFunction<void()> onKill;
  if (fireOnKill) onKill = std::move(n.onKill);
  const Object* who = DescribeTarget(index);
  MarkKilled(index);
  // The kill stands whatever OnKill does; its exception is only logged.
  if (onKill) Contain("tween OnKill", who, onKill);
}

}  // namespace eng::detail
