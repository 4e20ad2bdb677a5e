/*
 * Turns the serialized type into one AdmobController call when the component starts.
 */
#include "game/native/ads_setter.h"

#include <string>

#include "eng/core/log.h"
#include "eng/scene/game_object.h"
#include "game/native/admob_controller.h"

namespace nautilo {

void AdsSetter::Start() {
  switch (type) {
    case EAdSetterActionType::ShowBanner:
      AdmobController::ShowBannerAds();
      return;
    case EAdSetterActionType::HideBanner:
      AdmobController::HideBannerAds();
      return;
    case EAdSetterActionType::ShowInterstitial:
      AdmobController::ShowInterstitialAds();
      return;
  }
  // Reached only when the serialized number matches no enumerator, such as 3, since each case
  // above returns.
  eng::Log::Warning("AdsSetter on '" + gameObject().name() + "': unknown type " +
                    std::to_string(static_cast<int>(type)) + "; no ad command");
}

}  // namespace nautilo
