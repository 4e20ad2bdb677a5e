#include "eng/tween/ease.h"

#include <algorithm>
#include <cmath>

#include "eng/core/math.h"

namespace eng {
namespace {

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
    p = (std::isnan(period) || period <= 0) ? defaultPeriod : period;
    a = std::isnan(amplitude) ? 1.0f : amplitude;
    if (a < 1.0f) {
      a = 1.0f;
      s = p / 4.0f;
    } else {
      s = p / (2.0f * kPi) * std::asin(1.0f / a);
    }
  }
  // The growing wave of the In form, u = t - 1 <= 0.
  float InWave(float u) const { return a * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * (2.0f * kPi) / p); }
  // The decaying wave of the Out form, u = t >= 0.
  float OutWave(float u) const { return a * std::pow(2.0f, -10.0f * u) * std::sin((u - s) * (2.0f * kPi) / p); }
};

}  // namespace

float EvaluateEase(Ease ease, float t, float overshootOrAmplitude, float period) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float back = std::isnan(overshootOrAmplitude) ? 1.70158f : overshootOrAmplitude;
  switch (ease) {
    case Ease::Linear:
    case Ease::Custom:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart:
      return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      return 1.0f - std::pow(1.0f - t, 5.0f);
    case Ease::InOutQuint:
      return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
    // The exponential curves only approach their ends (2^-10), so the ends are pinned.
    case Ease::InExpo:
      return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
      return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
      return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case Ease::OutCirc:
      return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t))) / 2.0f
                      : (std::sqrt(std::max(0.0f, 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f))) + 1.0f) / 2.0f;
    case Ease::InBack:
      return (back + 1.0f) * t * t * t - back * t * t;
    case Ease::OutBack: {
      float u = t - 1.0f;
      return 1.0f + (back + 1.0f) * u * u * u + back * u * u;
    }
    case Ease::InOutBack: {
      float c = back * 1.525f;
      return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
                      : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c + 1.0f) * (t * 2.0f - 2.0f) + c) + 2.0f) / 2.0f;
    }
    case Ease::InElastic: {
      if (t <= 0.0f) return 0.0f;
      ElasticShape e(overshootOrAmplitude, period, 0.3f);
      return -e.InWave(t - 1.0f);
    }
    case Ease::OutElastic: {
      if (t >= 1.0f) return 1.0f;
      ElasticShape e(overshootOrAmplitude, period, 0.3f);
      return 1.0f + e.OutWave(t);
    }
    case Ease::InOutElastic: {
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      ElasticShape e(overshootOrAmplitude, period, 0.45f);
      float u = 2.0f * t - 1.0f;
      return u < 0.0f ? -0.5f * e.InWave(u) : 1.0f + 0.5f * e.OutWave(u);
    }
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  return t;
}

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
