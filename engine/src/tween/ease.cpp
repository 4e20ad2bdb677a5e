/*
 * Turns linear progress from 0 to 1 into eased progress. The curves share one signature and sit in
 * a table indexed by the Ease value, so picking a curve is a single array lookup. EvaluateEase
 * clamps the progress before the call, which the curves rely on. The two extra parameters matter
 * only to the back and elastic families, where NaN selects the default.
 */
#include "eng/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "eng/core/math.h"
#include "tween/ease_curves.h"

namespace eng {
namespace {

// Four arcs of one parabola, each shifted so that it meets its neighbour. Since n equals d
// squared, the first arc reaches 1 at t = 1/2.75; there the second gives 7.5625 * (0.5/2.75)^2 +
// 0.75 = 0.25 + 0.75 = 1 as well. The last arc ends at 0.015625 + 0.984375 = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Penner's elastic: amplitude a (at least 1), period p, phase s so that the
// curve meets its end points.
struct ElasticShape {
  float a, p, s;
  ElasticShape(float amplitude, float period, float defaultPeriod) {
    // NaN needs its own test because it compares false with everything. A zero period would divide
    // by zero in the waves.
    p = (std::isnan(period) || period <= 0) ? defaultPeriod : period;
    a = std::isnan(amplitude) ? 1.0f : amplitude;
    // Below 1 the asin argument would exceed 1 and give NaN. The fixed phase p / 4 is what the
    // other branch yields for a = 1.
    if (a < 1.0f) {
      a = 1.0f;
      s = p / 4.0f;
    } else {
      // Makes both waves equal -1 at u = 0. With a = 2 and p = 0.3, s is 0.025, and 2 * sin(-pi/6)
      // = -1, so InElastic ends at exactly 1 and OutElastic starts at 0, up to rounding.
      s = p / (2.0f * kPi) * std::asin(1.0f / a);
    }
  }
  // The growing wave of the In form, u = t - 1 <= 0.
  float InWave(float u) const { return a * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * (2.0f * kPi) / p); }
  // The decaying wave of the Out form, u = t >= 0.
  float OutWave(float u) const { return a * std::pow(2.0f, -10.0f * u) * std::sin((u - s) * (2.0f * kPi) / p); }
};

}  // namespace

namespace {

// Only NaN means "use the default"; an overshoot of 0 is kept and turns InBack into a plain cubic.
float Back(float a) { return std::isnan(a) ? 1.70158f : a; }

// One plain function per built-in curve, t already in [0, 1]; a and p are
// the overshoot / amplitude and the period.
float Linear(float t, float, float) { return t; }
float InSine(float t, float, float) { return 1.0f - std::cos(t * kPi / 2.0f); }
float OutSine(float t, float, float) { return std::sin(t * kPi / 2.0f); }
float InOutSine(float t, float, float) { return -(std::cos(kPi * t) - 1.0f) / 2.0f; }
float InQuad(float t, float, float) { return t * t; }
float OutQuad(float t, float, float) { return 1.0f - (1.0f - t) * (1.0f - t); }
float InOutQuad(float t, float, float) {
  // The second half is the first one turned about the midpoint: t = 0.25 gives 0.125 and t = 0.75
  // gives 1 - 0.5^2 / 2 = 0.875. In this and the higher powers the leading factor (2, 4, 8, 16)
  // makes the halves meet at 0.5.
  return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
}
float InCubic(float t, float, float) { return t * t * t; }
float OutCubic(float t, float, float) { return 1.0f - std::pow(1.0f - t, 3.0f); }
float InOutCubic(float t, float, float) {
  return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
}
float InQuart(float t, float, float) { return t * t * t * t; }
float OutQuart(float t, float, float) { return 1.0f - std::pow(1.0f - t, 4.0f); }
float InOutQuart(float t, float, float) {
  return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
}
float InQuint(float t, float, float) { return t * t * t * t * t; }
float OutQuint(float t, float, float) { return 1.0f - std::pow(1.0f - t, 5.0f); }
float InOutQuint(float t, float, float) {
  return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
}
// The exponential curves only approach their ends (2^-10), so the ends are pinned.
float InExpo(float t, float, float) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f); }
float OutExpo(float t, float, float) { return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t); }
float InOutExpo(float t, float, float) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
}
// The max keeps a rounding error just below zero from reaching sqrt and turning into NaN.
float InCirc(float t, float, float) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t)); }
float OutCirc(float t, float, float) { return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f))); }
float InOutCirc(float t, float, float) {
  return t < 0.5f ? (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t))) / 2.0f
                  : (std::sqrt(std::max(0.0f, 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f))) + 1.0f) / 2.0f;
}
float InBack(float t, float a, float) {
  const float back = Back(a);
  // Dips below 0 before rising: with back = 1, t = 0.25 gives 2 * 0.015625 - 0.0625 = -0.03125. At
  // t = 1 the terms leave exactly (back + 1) - back = 1.
  return (back + 1.0f) * t * t * t - back * t * t;
}
float OutBack(float t, float a, float) {
  const float back = Back(a);
  float u = t - 1.0f;
  return 1.0f + (back + 1.0f) * u * u * u + back * u * u;
}
float InOutBack(float t, float a, float) {
  float c = Back(a) * 1.525f;
  return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
                  : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c + 1.0f) * (t * 2.0f - 2.0f) + c) + 2.0f) / 2.0f;
}
float InElastic(float t, float a, float p) {
  // At this end the wave has only shrunk to 2^-10 of its size, not to zero, so the value is
  // pinned.
  if (t <= 0.0f) return 0.0f;
  ElasticShape e(a, p, 0.3f);
  return -e.InWave(t - 1.0f);
}
float OutElastic(float t, float a, float p) {
  if (t >= 1.0f) return 1.0f;
  ElasticShape e(a, p, 0.3f);
  return 1.0f + e.OutWave(t);
}
float InOutElastic(float t, float a, float p) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  ElasticShape e(a, p, 0.45f);
  // u runs from -1 to 1. At u = 0 the wave is -1, so both halves arrive at 0.5.
  float u = 2.0f * t - 1.0f;
  return u < 0.0f ? -0.5f * e.InWave(u) : 1.0f + 0.5f * e.OutWave(u);
}
float InBounce(float t, float, float) { return 1.0f - OutBounce(1.0f - t); }
float OutBounceCurve(float t, float, float) { return OutBounce(t); }
float InOutBounce(float t, float, float) {
  // Each half runs OutBounce at double speed and half height, the first one reversed.
  return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
}

}  // namespace

namespace detail {
// In the order of Ease; Custom evaluates as Linear.
const EaseCurve kEaseCurves[] = {Linear,    InSine,         OutSine,     InOutSine, InQuad,    OutQuad,    InOutQuad,
                                 InCubic,   OutCubic,       InOutCubic,  InQuart,   OutQuart,  InOutQuart, InQuint,
                                 OutQuint,  InOutQuint,     InExpo,      OutExpo,   InOutExpo, InCirc,     OutCirc,
                                 InOutCirc, InBack,         OutBack,     InOutBack, InElastic, OutElastic, InOutElastic,
                                 InBounce,  OutBounceCurve, InOutBounce, Linear};
// Checks the count but not the order: two swapped curves would still compile.
static_assert(std::size(kEaseCurves) == kBuiltInEaseCount + 1, "one curve per Ease, in its order");
}  // namespace detail

float EvaluateEase(Ease ease, float t, float overshootOrAmplitude, float period) {
  const auto i = static_cast<size_t>(ease);
  // The comparison is > because index kBuiltInEaseCount is the valid Custom entry. Anything beyond
  // it falls back to linear instead of reading past the table.
  if (i > static_cast<size_t>(kBuiltInEaseCount)) return std::clamp(t, 0.0f, 1.0f);
  return detail::kEaseCurves[i](std::clamp(t, 0.0f, 1.0f), overshootOrAmplitude, period);
}

// The names must follow the same order as the curve table. Values past the end yield "?", so the
// result is never null.
const char* EaseName(Ease ease) {
  static constexpr const char* kNames[] = {
      "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
      "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
      "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
      "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce", "Custom"};
  auto i = static_cast<size_t>(ease);
  return i < sizeof(kNames) / sizeof(kNames[0]) ? kNames[i] : "?";
}

}  // namespace eng
