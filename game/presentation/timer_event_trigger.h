#pragma once
// TimerEventTrigger: callbacks at chosen remaining times of the Timer on the
// same object. Each frame while that timer runs, every entry whose timeLeft
// lies in [CurTime, previous remaining time) fires, in list order; so an
// entry fires once in the frame in which the count-down passes it. The
// previous time starts at 0, so nothing fires in the first running frame
// after the trigger was created.
//
// Not a timer itself, and it does not look at time: only at the timer's
// CurTime from frame to frame. Entries are settings: the scene's builder adds
// them (AddEntry) and wires their callbacks. Main thread only.
#include <deque>

#include "eng/event/event.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"

namespace nautilo {

class Timer;

class TimerEventTrigger : public eng::Component {
public:
  // The callback list of one entry (scene-bound: handlers bound to a
  // component end with it).
  class TimerEvent : public eng::Event<> {
  public:
    TimerEvent() : eng::Event<>("TimerEventTrigger.TimerEvent") {}
  };
  struct TimerEntry {
    float timeLeft = 0;
    TimerEvent callback;
  };

  // In firing order. A deque: entries hold event lists, which never move.
  std::deque<TimerEntry> entry;

  // Appends an entry and returns it so its callback can be wired.
  TimerEntry& AddEntry(float timeLeft);

  // The timer this trigger follows (the one on its object), or nullptr.
  Timer* timer() const;

  // Copies the entries' times; callbacks are wired by whoever builds the copy.
  void CopySettingsFrom(const eng::Component& source) override;

protected:
  void Update() override;

private:
  mutable eng::Handle<Timer> timer_;
  float previousTime_ = 0;
};

}  // namespace nautilo
