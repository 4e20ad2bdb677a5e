#pragma once
// Facts about the device the game runs on. Filled by the app layer from the
// platform and the build config; read by the game. Tests set them freely.
#include <string>

namespace eng {

enum class Platform { Desktop, Android, Headless };

struct DeviceFacts {
  int screenWidth = 1280, screenHeight = 720;
  float dpi = 160.0f;            // a sane default when the platform does not know
  Platform platform = Platform::Desktop;
  std::string systemLanguage = "en";  // e.g. "ko", "en-US"
  bool developmentBuild = false;
  std::string packageId = "com.example.nautilo";
  std::string versionName = "0.1.0";
  int versionCode = 1;

  bool SystemLanguageIsKorean() const { return systemLanguage.rfind("ko", 0) == 0; }

  static DeviceFacts& Current();
};

}  // namespace eng
