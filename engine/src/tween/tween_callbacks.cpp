// User code run by the tweens: callbacks, sequence steps and OnKill, each
// at one containment boundary.
#include "tween/tween_manager.h"

namespace eng::detail {

TweenManager::CallbackSlot TweenManager::SlotOf(TweenEvent event) {
  switch (event) {
    case TweenEvent::Start:
      return {&TweenCold::onStart, kCallStart};
    case TweenEvent::Update:
      return {&TweenCold::onUpdate, kCallUpdate};
    case TweenEvent::StepComplete:
      return {&TweenCold::onStepComplete, kCallStepComplete};
    case TweenEvent::Complete:
      return {&TweenCold::onComplete, kCallComplete};
    case TweenEvent::Kill:
      break;
  }
  return {&TweenCold::onKill, kCallKill};
}

void TweenManager::SetCallback(uint32_t index, CallbackSlot slot, TweenFunction<void()>&& fn) {
  TweenFunction<void()>& to = ColdAt(index).*slot.member;
  to = std::move(fn);
  TweenNode& n = At(index);
  n.callbacks = static_cast<uint8_t>(to ? (n.callbacks | slot.bit) : (n.callbacks & ~slot.bit));
}

bool TweenManager::Call(uint32_t index, TweenEvent event, std::string_view what) {
  const CallbackSlot slot = SlotOf(event);
  TweenNode& n = At(index);
  TweenCold& cold = ColdAt(index);
  // Empty while it runs (moved out below): a callback that drives its own
  // tween again (Complete from OnUpdate) does not run itself twice.
  if (!(cold.*slot.member)) return true;
  const uint32_t generation = n.generation;
  TweenNode& root = At(RootOf(index));
  const uint32_t epoch = root.epoch;
  // Run a moved-out copy: the callback may replace its own slot.
  TweenFunction<void()> fn = std::move(cold.*slot.member);
  const bool returned = Guard(index, what, fn);
  const bool live = Live(index, generation);
  if (live && !(cold.*slot.member)) SetCallback(index, slot, std::move(fn));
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
  if (fireOnKill && (n.callbacks & kCallKill)) onKill = std::move(ColdAt(index).onKill);
  const Object* who = DescribeTarget(index);
  MarkKilled(index);
  // The kill stands whatever OnKill does; its exception is only logged.
  if (onKill) Contain("tween OnKill", who, onKill);
}

}  // namespace eng::detail
