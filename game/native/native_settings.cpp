#include "game/native/native_settings.h"

namespace Velmo::Module::Native {

std::string NativeSettings::APP_ID;
std::string NativeSettings::BANNER_ID;
std::string NativeSettings::INTERSTITIAL_ID;
std::string NativeSettings::APPLE_ID;

}  // namespace Velmo::Module::Native
