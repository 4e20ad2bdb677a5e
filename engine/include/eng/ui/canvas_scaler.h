#pragma once
// CanvasScaler: picks its canvas's scale factor (canvas units -> screen
// pixels) from the size of the area the canvas covers.
//   ConstantPixelSize:   scaleFactor as set;
//   ScaleWithScreenSize: the area compared with referenceResolution
//     (1920x1080 by default); MatchWidthOrHeight blends the width and height
//     ratios geometrically by matchWidthOrHeight (0 = width, 1 = height),
//     Expand takes the smaller ratio (the whole reference fits), Shrink the
//     larger (the reference fills the area).
// Sits on the root canvas's object; read by Canvas at layout. Main thread only.
#include "eng/core/math.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace eng {

// What an instance of a template inherits (eng/scene/settings.h).
struct CanvasScalerSettings {
  enum class ScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode : uint8_t { MatchWidthOrHeight, Expand, Shrink };
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1920, 1080};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;
  // ConstantPixelSize only.
  float scaleFactor = 1;
  // Sprite pixels per canvas unit at native size (Image::SetNativeSize).
  float referencePixelsPerUnit = 100;
};

class CanvasScaler : public WithSettings<Component, CanvasScalerSettings> {
public:
  CanvasScaler() { wantsUpdates_ = false; }

  // The factor for an area of `screenSize` pixels; 1 for an empty area or a
  // degenerate reference.
  float ComputeScaleFactor(Vec2 screenSize) const;
};

}  // namespace eng
