#pragma once
// AdsSetter: scene content's way to ask for one ad command when the scene
// starts: on its first frame it issues its `type` once.
// Main thread only.
#include <cstdint>

#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct AdsSetterSettings {
  enum class EAdSetterActionType : int32_t { ShowBanner = 0, HideBanner = 1, ShowInterstitial = 2 };
  // Serialized setting.
  EAdSetterActionType type = EAdSetterActionType::ShowBanner;
};

class AdsSetter : public eng::WithSettings<eng::Component, AdsSetterSettings> {
public:
  AdsSetter() { wantsUpdates_ = false; }

protected:
  void Start() override;
};

}  // namespace nautilo
