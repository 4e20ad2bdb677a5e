#pragma once
// BannerAdGizmo: an authoring aid that marks where a banner of
// `bannerHeight` dp will cover the scene: a box 50 world units wide and the
// banner's share of a 10-unit view tall, centred on the camera's x, its
// lower edge at the bottom of a view centred at height 0. Authoring tools
// draw it (BannerArea); the running game draws nothing and is not changed.
#include "eng/core/math.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace eng {
class Camera;
}

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct BannerAdGizmoSettings {
  // Serialized setting: as PositionByAd's.
  float bannerHeight = 50;
};

class BannerAdGizmo : public eng::WithSettings<eng::Component, BannerAdGizmoSettings> {
public:
  BannerAdGizmo() { wantsUpdates_ = false; }

  // The marked box in world units, for `camera` (its x and orthographic size).
  eng::Rect BannerArea(const eng::Camera& camera) const;
};

}  // namespace nautilo
