#pragma once
// The built-in easing curves as a table of plain functions (private to the
// tween module): the update calls its entry directly, with t already inside
// (0, 1), instead of going through EvaluateEase's clamp and dispatch.
#include "eng/tween/ease.h"

namespace eng::detail {

using EaseCurve = float (*)(float t, float overshootOrAmplitude, float period);
// Indexed by Ease; the Custom entry is Linear (the curve itself is the
// tween's TweenFunction).
extern const EaseCurve kEaseCurves[kBuiltInEaseCount + 1];

}  // namespace eng::detail
