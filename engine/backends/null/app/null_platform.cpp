// The platform without SDL: no events, nothing known about the display.
#include <cstdlib>

#include "app/app_platform.h"

namespace eng {

namespace {
class NullPlatform final : public AppPlatform {
public:
  PumpResult Pump() override { return {}; }
  float DisplayDpi() override { return 0; }
  std::string PreferredLanguage() override {
    const char* lang = std::getenv("LANG");
    return NormaliseLocale(lang ? lang : "");
  }
  std::string BasePath() override { return {}; }
  bool HasMouse() override { return false; }
};
}  // namespace

std::unique_ptr<AppPlatform> CreateNullPlatform() { return std::make_unique<NullPlatform>(); }

}  // namespace eng
