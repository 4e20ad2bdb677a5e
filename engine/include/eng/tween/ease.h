#pragma once
// Easing curves for tweens: maps normalised time t in [0, 1] to progress.
// Every curve starts at 0 and ends at 1; Back and Elastic overshoot in
// between, Bounce stays inside [0, 1]. Plain functions, no state, any thread.
#include <cstdint>
#include <limits>

namespace eng {

enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
  // A caller-supplied curve (TweenSettings::SetEase with a function).
  Custom,
};

// Number of built-in curves (Linear up to InOutBounce).
inline constexpr int kBuiltInEaseCount = static_cast<int>(Ease::Custom);

// Passed for a curve parameter: use the curve's own default
// (Back: overshoot 1.70158; Elastic: amplitude 1, period 0.3, InOut 0.45).
inline constexpr float kEaseDefault = std::numeric_limits<float>::quiet_NaN();

// Progress at time t (clamped to [0, 1]). `overshootOrAmplitude` is the
// overshoot of the Back curves or the amplitude of the Elastic ones (values
// below 1 act as 1); `period` is the Elastic period. Custom evaluates as Linear.
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = kEaseDefault, float period = kEaseDefault);

// "OutQuad", for logs and test names.
const char* EaseName(Ease ease);

}  // namespace eng
