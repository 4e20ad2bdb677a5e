#pragma once
// NativeSettings: the identifiers the native bridge hands to the platform:
// the ad network's application id, the banner and interstitial ad unit ids,
// and this app's numeric id in the other platform's app store (empty when
// the build has none). Written once at start-up from the build settings;
// read by the bridge and the forced-update popup.
// Not secrets: they ship inside the app. Main thread only.
#include <string>

#include "game/core/run_long.h"

namespace Velmo::Module::Native {

using nautilo::RunLong;

struct NativeSettings {
  static RunLong<std::string> APP_ID;
  static RunLong<std::string> BANNER_ID;
  static RunLong<std::string> INTERSTITIAL_ID;
  static RunLong<std::string> APPLE_ID;
};

}  // namespace Velmo::Module::Native
