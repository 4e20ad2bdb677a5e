#pragma once
// Timer: a count-down component. StartTimer() sets the remaining time to
// MaxTime and runs; each frame while running it counts down by the frame's
// game time (so it stands still at time scale 0), reports every change of the
// whole-second value (rounded to the nearest integer, halves to even) and,
// when the time is used up, stops, rests at MaxTime and raises onTimerEnd.
//
// Not a clock for anything but game time, and not a repeating timer: call
// StartTimer() again for another round. Main thread only.
#include "eng/event/event.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct TimerSettings {
  // Count-down length, seconds (a serialized setting).
  float MaxTime = 0;
  // Remaining time, seconds.
  float CurTime = 0;
  // Counting down.
  bool IsRunning = false;
};

class Timer : public eng::WithSettings<eng::Component, TimerSettings> {
public:
  // clamp(1 - CurTime / MaxTime, 0, 1); 1 for a timer without length
  // (MaxTime <= 0), which has nothing left to count.
  float Progress() const;

  eng::Event<> onTimerEnd{"Timer.onTimerEnd"};
  // The new whole-second value whenever it changes.
  eng::Event<int> onTimerChanged{"Timer.onTimerChanged"};

  // CurTime <- MaxTime, running.
  virtual void StartTimer();
  // Not running, CurTime <- MaxTime.
  void StopTimer();
  void PauseTimer() { IsRunning = false; }
  void ResumeTimer() { IsRunning = true; }
  void ResetTimer() { CurTime = MaxTime; }

  // One step of the count-down by `deltaTime` seconds (what Update does each
  // running frame).
  void Tick(float deltaTime);

  // Nearest integer, halves to the even one (2.5 -> 2, 3.5 -> 4).
  static int RoundHalfToEven(float value);

protected:
  // Not running, CurTime <- MaxTime, onTimerEnd.
  virtual void Complete();
  // Raises onTimerChanged with the rounded CurTime.
  virtual void Changed();
  void Update() override;
};

}  // namespace nautilo
