/*
 * Shifts the object upward once, in Awake, in canvas units or in world units.
 */
#include "game/native/position_by_platform.h"

#include "eng/scene/game_object.h"
#include "eng/ui/canvas_scaler.h"
#include "eng/ui/rect_transform.h"

namespace nautilo {

void PositionByPlatform::Awake() {
  if (platform != EPlatform::Android) return;
  if (auto* rect = dynamic_cast<eng::RectTransform*>(&transform())) {
    auto* scaler = GetComponentInParent<eng::CanvasScaler>(true);
    if (scaler && scaler->uiScaleMode == eng::CanvasScaler::ScaleMode::ScaleWithScreenSize) {
      // A height of 0.5 at a reference height of 1920 gives 0.05 x 1920 = 96.
      rect->set_anchoredPosition(rect->anchoredPosition() +
                                 eng::Vec2{0, height / 10.0f * scaler->referenceResolution.y});
      return;
    }
  }
  // UI elements without a screen-scaling canvas scaler also end up here.
  transform().set_position(transform().position() + eng::Vec3{0, height, 0});
}

}  // namespace nautilo
