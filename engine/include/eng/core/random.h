#pragma once
// Seedable random source. One global stream (`Random::Current()`) serves the
// game so that `--seed N` makes a run repeatable; tests may make their own.
#include <cstdint>
#include <random>

#include "eng/core/math.h"

namespace eng {

class Random {
public:
  explicit Random(uint64_t seed = 0x5eed) : rng_(seed) {}
  void Seed(uint64_t seed) { rng_.seed(seed); }

  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  float Value() { return Range(0.0f, 1.0f); }
  // Uniform point inside the unit circle.
  Vec2 InsideUnitCircle();

  static Random& Current();

private:
  std::mt19937_64 rng_;
};

}  // namespace eng
