#include "eng/anim/curve.h"

#include <algorithm>

namespace eng {

float SampleCurve(std::span<const CurveKey> keys, float time, float fallback) {
  if (keys.empty()) return fallback;
  if (time <= keys.front().t) return keys.front().v;
  if (time >= keys.back().t) return keys.back().v;
  // First key strictly after `time`; the one before it starts the segment.
  auto hi = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const CurveKey& k) { return t < k.t; });
  auto lo = hi - 1;
  float span = hi->t - lo->t;
  if (span <= 0) return hi->v;
  float u = (time - lo->t) / span;
  return lo->v + (hi->v - lo->v) * u;
}

}  // namespace eng
