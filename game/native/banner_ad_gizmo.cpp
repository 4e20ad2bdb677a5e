/*
 * Places a banner's screen share as a box in world units.
 */
#include "game/native/banner_ad_gizmo.h"

#include "eng/render/camera.h"
#include "eng/scene/transform.h"
#include "game/native/position_by_ad.h"

namespace nautilo {

eng::Rect BannerAdGizmo::BannerArea(const eng::Camera& camera) const {
  constexpr float kWidth = 50;
  const float tall = PositionByAd::BannerScreenShare(bannerHeight) * 10.0f;
  const float centreX = camera.transform().position().x;
  // With share 0.1 and orthographic size 5, tall is 1, centreY -4.5 and the lower edge -5.
  const float centreY = tall / 2 - camera.orthographicSize();
  return {centreX - kWidth / 2, centreY - tall / 2, kWidth, tall};
}

}  // namespace nautilo
