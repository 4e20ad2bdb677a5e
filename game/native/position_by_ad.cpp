/*
 * Awake asks BannerScreenShare for a fraction of the screen, then applies it in whichever unit the
 * object's transform uses.
 */
#include "game/native/position_by_ad.h"

#include "eng/core/device.h"
#include "eng/core/log.h"
#include "eng/scene/game_object.h"
#include "eng/ui/canvas_scaler.h"
#include "eng/ui/rect_transform.h"
#include "game/core/util.h"

namespace nautilo {

float PositionByAd::BannerScreenShare(float heightDp) {
  const int screenHeight = eng::DeviceFacts::Current().screenHeight;
  // A minimised window reports no height: no share rather than infinity.
  if (screenHeight <= 0) return 0;
  // Pixels over pixels give a plain fraction: 150 of 3000 is 0.05.
  return Util::DP2Pixel(heightDp) / static_cast<float>(screenHeight);
}

void PositionByAd::Awake() {
  const float share = BannerScreenShare(bannerHeight);
  if (auto* rect = dynamic_cast<eng::RectTransform*>(&transform())) {
    auto* scaler = GetComponentInParent<eng::CanvasScaler>(true);
    // A UI element stops here instead of falling through to the world-unit lift below.
    if (!scaler) {
      eng::Log::Warning("PositionByAd on '" + gameObject().name() + "': no canvas scaler above it; not lifted");
      return;
    }
    // A share of 0.05 at a reference height of 1920 lifts by 96.
    rect->set_anchoredPosition(rect->anchoredPosition() + eng::Vec2{0, share * scaler->referenceResolution.y});
    return;
  }
  transform().set_position(transform().position() + eng::Vec3{0, share * 10.0f, 0});
}

}  // namespace nautilo
