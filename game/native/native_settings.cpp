/*
 * Defines the static storage behind the four identifiers; each starts as a default-constructed
 * RunLong string.
 */
#include "game/native/native_settings.h"

namespace Velmo::Module::Native {

RunLong<std::string> NativeSettings::APP_ID;
RunLong<std::string> NativeSettings::BANNER_ID;
RunLong<std::string> NativeSettings::INTERSTITIAL_ID;
RunLong<std::string> NativeSettings::APPLE_ID;

}  // namespace Velmo::Module::Native
