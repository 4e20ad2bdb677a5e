#pragma once
// Facts about the device the game runs on. The App fills what the platform
// tells (screen, dpi, platform, language, dev flag); the game fills its
// package id and version from its own settings. Tests set them freely.
#include <string>

namespace eng {

enum class Platform { Desktop, Android, Headless };

struct DeviceFacts {
  int screenWidth = 1280, screenHeight = 720;
  float dpi = 160.0f;  // a sane default when the platform does not know
  Platform platform = Platform::Desktop;
  std::string systemLanguage = "en";  // e.g. "ko", "en-US"
  bool developmentBuild = false;
  std::string packageId;  // empty until the game sets it
  std::string versionName;
  int versionCode = 0;

  static DeviceFacts& Current();
};

}  // namespace eng
