#include "game/presentation/timer_event_trigger.h"

#include "eng/scene/game_object.h"
#include "game/presentation/timer.h"

namespace nautilo {

TimerEventTrigger::TimerEntry& TimerEventTrigger::AddEntry(float timeLeft) {
  TimerEntry& added = entry.emplace_back();
  added.timeLeft = timeLeft;
  return added;
}

Timer* TimerEventTrigger::timer() const {
  // Looked up on demand: the builder may add the timer after the trigger.
  if (!timer_) timer_ = GetComponent<Timer>();
  return timer_.get();
}

void TimerEventTrigger::Update() {
  Timer* t = timer();
  if (!t || !t->IsRunning) return;
  const float now = t->CurTime;
  for (TimerEntry& e : entry) {
    if (e.timeLeft < previousTime_ && e.timeLeft >= now) e.callback.Invoke();
  }
  // Read again: a callback may have stopped or restarted the timer.
  if (Timer* after = timer()) previousTime_ = after->CurTime;
}

}  // namespace nautilo
