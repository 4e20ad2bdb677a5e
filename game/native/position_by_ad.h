#pragma once
// PositionByAd: lifts its object once, on creation, by the share of the
// screen a banner of `bannerHeight` density-independent pixels covers: a UI
// element by that share of its canvas scaler's reference height, anything
// else by that share of a 10-unit-tall view. It does not move back when the
// banner is hidden. The banner height the native side reports is not used.
// Main thread only.
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct PositionByAdSettings {
  // Serialized setting: the banner's height in dp (1/160 inch).
  float bannerHeight = 50;
};

class PositionByAd : public eng::WithSettings<eng::Component, PositionByAdSettings> {
public:
  PositionByAd() { wantsUpdates_ = false; }

  // The share of the screen's height a banner of `heightDp` covers (0 on a
  // screen without height).
  static float BannerScreenShare(float heightDp);

protected:
  void Awake() override;
};

}  // namespace nautilo
