#pragma once
// AdsSetter: scene content's way to ask for one ad command when the scene
// starts: on its first frame it issues its `type` once.
// Main thread only.
#include <cstdint>

#include "eng/scene/component.h"

namespace nautilo {

class AdsSetter : public eng::Component {
public:
  enum class EAdSetterActionType : int32_t { ShowBanner = 0, HideBanner = 1, ShowInterstitial = 2 };

  AdsSetter() { wantsUpdates_ = false; }

  // Serialized setting.
  EAdSetterActionType type = EAdSetterActionType::ShowBanner;

  void CopySettingsFrom(const eng::Component& source) override;

protected:
  void Start() override;
};

}  // namespace nautilo
