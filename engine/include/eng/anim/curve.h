#pragma once
// Scalar curves shared by skeleton timelines and keyframe animations: keys
// (time in seconds, value) sampled with linear interpolation. Before the
// first key the curve holds the first value, after the last the last value;
// an empty curve has no value (callers keep their own). Plain data, any thread.
#include <span>

namespace eng {

struct CurveKey {
  float t = 0;
  float v = 0;
};

// Value of the curve at `time`; keys must be sorted by t. `fallback` when empty.
float SampleCurve(std::span<const CurveKey> keys, float time, float fallback = 0);

}  // namespace eng
