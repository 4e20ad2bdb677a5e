#include "eng/ui/canvas_scaler.h"

#include <cmath>

namespace eng {

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  if (!(screen.x > 0 && screen.y > 0 && referenceResolution.x > 0 && referenceResolution.y > 0)) return 1.0f;
  const float rw = screen.x / referenceResolution.x;
  const float rh = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(rw, rh);
    case ScreenMatchMode::Shrink:
      return std::max(rw, rh);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Blend in log space so that halving one side and doubling the other
  // cancels out at match 0.5.
  const float m = mathf::Clamp01(matchWidthOrHeight);
  return std::pow(2.0f, mathf::Lerp(std::log2(rw), std::log2(rh), m));
}

}  // namespace eng
