#pragma once
// The platform side of the App: event pumping and device queries. The SDL
// implementation lives in engine/backends/sdl/app/, the one without SDL in
// engine/backends/null/app/. Private to eng_app.
#include <memory>
#include <string>
#include <vector>

#include "eng/app/app.h"

namespace eng {

class AppPlatform {
public:
  virtual ~AppPlatform() = default;

  struct PumpResult {
    bool quit = false;
    std::vector<AppNotice> notices;
  };
  // Polls pending platform events; input events go to the input state.
  virtual PumpResult Pump() = 0;
  // Dots per inch of the main display; 0 when unknown.
  virtual float DisplayDpi() = 0;
  // The user's preferred language ("ko-KR", "en"), empty when unknown.
  virtual std::string PreferredLanguage() = 0;
  // Folder of the executable, with a trailing separator; empty when unknown.
  virtual std::string BasePath() = 0;
  // Whether a mouse can be expected (desktop).
  virtual bool HasMouse() = 0;
};

// Windowed (window != nullptr) or headless with the dummy video driver.
std::unique_ptr<AppPlatform> CreateSdlPlatform(InputState& input, void* window, bool headless);
// No SDL at all.
std::unique_ptr<AppPlatform> CreateNullPlatform();

// "ko_KR.UTF-8" -> "ko-KR"; "C" / "POSIX" / "" -> "".
std::string NormaliseLocale(const std::string& raw);

}  // namespace eng
