// The SDL platform: pumps SDL events, maps window and app-lifecycle events
// to App notices, hands input events to the input translator.
#include <SDL.h>

#include <cstdlib>
#include <string>

#include "app/app_platform.h"
#include "eng/core/log.h"
#include "sdl/input/sdl_input.h"

namespace eng {

namespace {

class SdlPlatform final : public AppPlatform {
public:
  SdlPlatform(InputState& input, SDL_Window* window, bool headless) : input_(input), headless_(headless) {
    input_.SetWindow(window);
    if (!window) {
      // Headless: events only (quit on a signal, scripted input comes from
      // the script). The dummy driver never opens a window.
      sdl::SdlInput::ConfigureHints();
      // The hint is process-wide: put it back afterwards, or a window made
      // later in this process (a test, a tool) would get the dummy driver.
      const char* before = SDL_GetHint(SDL_HINT_VIDEODRIVER);
      hadDriverHint_ = before != nullptr;
      if (before) driverHint_ = before;
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) videoStarted_ = true;
      else Log::Warning(std::string("headless: SDL video (dummy) unavailable: ") + SDL_GetError());
      if (hadDriverHint_) SDL_SetHint(SDL_HINT_VIDEODRIVER, driverHint_.c_str());
      else SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
  }
  ~SdlPlatform() override {
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  PumpResult Pump() override {
    PumpResult r;
    if (!videoStarted_ && headless_) return r;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (input_.Handle(e)) continue;
      switch (e.type) {
        case SDL_QUIT:
          r.quit = true;
          break;
        case SDL_APP_TERMINATING:
          r.notices.push_back(AppNotice::Stop);
          r.quit = true;
          break;
        case SDL_APP_LOWMEMORY:
          r.notices.push_back(AppNotice::LowMemory);
          break;
        case SDL_APP_WILLENTERBACKGROUND:
          r.notices.push_back(AppNotice::Pause);
          break;
        case SDL_APP_DIDENTERFOREGROUND:
          r.notices.push_back(AppNotice::Resume);
          break;
        case SDL_WINDOWEVENT:
          switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
              r.notices.push_back(AppNotice::Pause);
              break;
            case SDL_WINDOWEVENT_RESTORED:
              r.notices.push_back(AppNotice::Resume);
              break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
              r.notices.push_back(AppNotice::FocusLost);
              break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
              r.notices.push_back(AppNotice::FocusGained);
              break;
            default:
              break;  // size changes are read from the renderer each frame
          }
          break;
        default:
          break;
      }
    }
    return r;
  }

  float DisplayDpi() override {
    float ddpi = 0, hdpi = 0, vdpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) != 0) return 0;
    return ddpi > 0 ? ddpi : 0;
  }

  std::string PreferredLanguage() override {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
      std::string out;
      if (locales[0].language) {
        out = locales[0].language;
        if (locales[0].country) out += std::string("-") + locales[0].country;
      }
      SDL_free(locales);
      if (!out.empty()) return out;
    }
    const char* lang = std::getenv("LANG");
    return NormaliseLocale(lang ? lang : "");
  }

  std::string BasePath() override {
    char* p = SDL_GetBasePath();
    if (!p) return {};
    std::string out = p;
    SDL_free(p);
    return out;
  }

  bool HasMouse() override { return !headless_; }

private:
  sdl::SdlInput input_;
  bool headless_;
  bool videoStarted_ = false;
  bool hadDriverHint_ = false;
  std::string driverHint_;
};

}  // namespace

std::unique_ptr<AppPlatform> CreateSdlPlatform(InputState& input, void* window, bool headless) {
  return std::make_unique<SdlPlatform>(input, static_cast<SDL_Window*>(window), headless);
}

}  // namespace eng
