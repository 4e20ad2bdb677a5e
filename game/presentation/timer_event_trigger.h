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
#include "eng/scene/settings.h"

namespace nautilo {

class Timer;

// What an instance of a template inherits (eng/scene/settings.h): the
// entries' times. Their callbacks are wiring, not settings: whoever builds a
// copy wires its own, so copying an entry copies no handlers.
struct TimerEventTriggerSettings {
  // The callback list of one entry (scene-bound: handlers bound to a
  // component end with it). A copy starts without handlers, and assigning
  // one keeps the handlers it has.
  class TimerEvent : public eng::Event<> {
  public:
    TimerEvent() : eng::Event<>("TimerEventTrigger.TimerEvent") {}
    TimerEvent(const TimerEvent&) : TimerEvent() {}
    TimerEvent& operator=(const TimerEvent&) { return *this; }
  };
  struct TimerEntry {
    float timeLeft = 0;
    TimerEvent callback;
  };

  // In firing order. A deque: entries hold event lists, which never move.
  std::deque<TimerEntry> entry;
};

class TimerEventTrigger : public eng::WithSettings<eng::Component, TimerEventTriggerSettings> {
public:
  // Appends an entry and returns it so its callback can be wired.
  TimerEntry& AddEntry(float timeLeft);

  // The timer this trigger follows (the one on its object), or nullptr.
  Timer* timer() const;

protected:
  void Update() override;

private:
  mutable eng::Handle<Timer> timer_;
  float previousTime_ = 0;
};

}  // namespace nautilo
