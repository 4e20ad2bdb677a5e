/*
 * Counts CurTime down in Tick, which Update calls only while IsRunning. A step reports a changed
 * rounded second first and completion second.
 */
#include "game/presentation/timer.h"

#include <algorithm>
#include <cmath>

#include "eng/core/time.h"

namespace nautilo {

float Timer::Progress() const {
  // Also keeps the division below away from zero.
  if (MaxTime <= 0) return 1.0f;
  return std::clamp(1.0f - CurTime / MaxTime, 0.0f, 1.0f);
}

void Timer::StartTimer() {
  CurTime = MaxTime;
  IsRunning = true;
}

void Timer::StopTimer() {
  IsRunning = false;
  CurTime = MaxTime;
}

int Timer::RoundHalfToEven(float value) {
  // Explicit rather than std::nearbyint, which follows whatever rounding mode
  // the floating-point environment happens to be in.
  const double floor = std::floor(static_cast<double>(value));
  const double fraction = static_cast<double>(value) - floor;
  // Since floor rounds down, negatives work too: -0.5 gives floor -1 and fraction 0.5, and odd -1
  // moves up to 0.
  double rounded = floor;
  if (fraction > 0.5) {
    rounded = floor + 1;
  } else if (fraction == 0.5) {
    rounded = std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
  }
  return static_cast<int>(rounded);
}

void Timer::Tick(float deltaTime) {
  const int before = RoundHalfToEven(CurTime);
  CurTime -= deltaTime;
  // With steps of 0.2, going from 2.6 to 2.4 reports 2.
  if (RoundHalfToEven(CurTime) != before) Changed();
  if (CurTime <= 0) Complete();
}

void Timer::Complete() {
  IsRunning = false;
  // The resting state is set before the event, so a handler that calls StartTimer leaves the timer
  // running.
  CurTime = MaxTime;
  onTimerEnd.Invoke();
}

void Timer::Changed() { onTimerChanged.Invoke(RoundHalfToEven(CurTime)); }

void Timer::Update() {
  if (IsRunning) Tick(eng::Time::deltaTime());
}

}  // namespace nautilo
