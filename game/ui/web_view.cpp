/*
 * Passes a page address to the native bridge once its scheme is accepted; OpenPrivacy sends its
 * configured address through the same check.
 */
#include "game/ui/web_view.h"

#include "eng/core/log.h"
#include "game/core/build_settings.h"
#include "game/core/game_manager.h"
#include "game/native/native_manager.h"

namespace nautilo {

namespace {

bool IsWebAddress(const std::string& url) { return url.starts_with("https://") || url.starts_with("http://"); }

}  // namespace

void OpenWebView(const std::string& url) {
  if (!IsWebAddress(url)) {
    eng::Log::Warning("OpenWebView: not an http(s) address, not opened: \"" + url + "\"");
    return;
  }
  Velmo::Module::Native::NativeManager::NativeBridge()->OpenWebView(url);
}

void OpenPrivacy() {
  OpenWebView(BuildSettings::Current().PrivacyPolicyPage(GameManager::Language == ELanguage::English));
}

}  // namespace nautilo
