/*
 * Measures seconds since the object was built on the monotonic steady clock, so a change of system
 * time cannot move it.
 */
#include "eng/core/clock.h"

#include <thread>

namespace eng {

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void RealClock::WaitUntil(double seconds) {
  double d = seconds - Now();
  // A moment already past returns at once.
  if (d > 0) std::this_thread::sleep_for(std::chrono::duration<double>(d));
}

}  // namespace eng
