/*
 * Runs the start-up once per run, whether reached from Awake or called directly. The identifiers
 * are copied from the current build settings, so InstallBuildSettings has to run earlier or the
 * built-in defaults are used.
 */
#include "game/core/data_initializer.h"

#include <string>

#include "eng/core/time.h"
#include "eng/tween/tweens.h"
#include "game/core/build_settings.h"
#include "game/core/game_manager.h"
#include "game/native/native_settings.h"

namespace nautilo {

void DataInitializer::Awake() { Initialize(); }

void DataInitializer::Initialize() {
  if (initialized) return;
  initialized = true;

  using Velmo::Module::Native::NativeSettings;
  const nautilo::BuildSettings& build = nautilo::BuildSettings::Current();
  NativeSettings::APP_ID = build.adApplicationId;
  NativeSettings::BANNER_ID = build.bannerAdUnitId;
  NativeSettings::INTERSTITIAL_ID = build.interstitialAdUnitId;
  // An id of 0 means none and becomes empty text, not "0".
  NativeSettings::APPLE_ID = build.appStoreId > 0 ? std::to_string(build.appStoreId) : std::string();

  eng::Time::setTargetFrameRate(targetFrame);
  GameManager::Instance()->LoadPreviousLanguage();
  eng::Tweens::SetCapacity(kTweenCapacity, kSequenceCapacity);
}

}  // namespace nautilo
