#pragma once
// Where the frame loop gets real time from. The app uses `RealClock`; tests
// use `ManualClock`, advanced by exactly one step per frame, so no test ever
// reads the wall clock.
#include <chrono>

namespace eng {

class Clock {
public:
  virtual ~Clock() = default;
  // Seconds since the clock was made. Never goes backwards.
  virtual double Now() const = 0;
  // Called by the frame loop when it wants to wait until `seconds` (absolute).
  virtual void WaitUntil(double seconds) = 0;
};

class RealClock final : public Clock {
public:
  RealClock();
  double Now() const override;
  void WaitUntil(double seconds) override;
private:
  std::chrono::steady_clock::time_point start_;
};

// A clock that moves only when told; `WaitUntil` jumps straight there.
class ManualClock final : public Clock {
public:
  explicit ManualClock(double step = 1.0 / 30.0) : step_(step) {}
  double Now() const override { return now_; }
  void WaitUntil(double seconds) override {
    if (seconds > now_) now_ = seconds;
  }
  void Advance(double seconds) { now_ += seconds; }
  void Step() { now_ += step_; }
  double step() const { return step_; }
  void set_step(double s) { step_ = s; }
private:
  double now_ = 0;
  double step_;
};

}  // namespace eng
