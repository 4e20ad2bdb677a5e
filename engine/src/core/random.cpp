/*
 * Draws integers, floats and points in the unit disc from the object's own generator; Current()
 * gives a process-wide instance.
 */
#include "eng/core/random.h"

#include <cmath>

namespace eng {

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty or reversed range returns the lower bound without drawing, because the distribution
  // requires min <= max.
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(rng_);
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // 24 random bits give every float step in [0, 1] including both ends.
  uint64_t bits = rng_() >> 40;
  float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
  return minInclusive + (maxInclusive - minInclusive) * t;
}

Vec2 Random::InsideUnitCircle() {
  float a = Range(0.0f, 2.0f * kPi);
  // The square root spreads points evenly by area: half of them land beyond radius 0.707, as half
  // the area does.
  float r = std::sqrt(Range(0.0f, 1.0f));
  return {std::cos(a) * r, std::sin(a) * r};
}

Random& Random::Current() {
  static Random global;
  return global;
}

}  // namespace eng
