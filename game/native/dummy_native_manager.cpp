/*
 * Stands in for the native layer by logging each request and, where there is a local equivalent,
 * carrying it out. Web and video links go to LinkOpener, while the intro runs as a child object
 * whose player reports its own end. The handle to that player is the only state kept between
 * calls.
 */
#include "game/native/dummy_native_manager.h"

#include "eng/app/link_opener.h"
#include "eng/core/log.h"
#include "eng/scene/game_object.h"

namespace Velmo::Module::Native {

void DummyNativeManager::Awake() {
  eng::Log::Info("DummyNativeManager Awake()");
  eng::Log::Info("DummyNativeManager Init()");
}

void DummyNativeManager::MoreApp(const std::string& identifier) {
  eng::Log::Info("DummyNativeManager - MoreApp() " + identifier);
}

void DummyNativeManager::ShowAppPage(const std::string& identifier) {
  eng::Log::Info("DummyNativeManager - ShowAppPage() " + identifier);
}

void DummyNativeManager::BannerAd(const std::string& action) {
  eng::Log::Info("DummyNativeManager - BannerAd() " + action);
}

void DummyNativeManager::InterstitialAd(const std::string& action) {
  eng::Log::Info("DummyNativeManager - InterstitialAd() " + action);
}

void DummyNativeManager::InterstitialAd(const std::string& action, std::function<void()> onClosed) {
  eng::Log::Info("DummyNativeManager - InterstitialAd() " + action);
  // No ad to wait for: the caller goes on at once, whatever the action.
  if (onClosed) onClosed();
}

void DummyNativeManager::OpenWebView(const std::string& url) {
  eng::Log::Info("DummyNativeManager - OpenWebView() " + url);
  eng::LinkOpener::Open(url);
}

void DummyNativeManager::ShowYoutube(const std::string& url) {
  eng::Log::Info("DummyNativeManager - ShowYoutube(" + url + ")");
  eng::LinkOpener::Open(url);
}

// Unlike OpenWebView, this only logs; no link is opened.
void DummyNativeManager::OpenWebAppView(const std::string& url) {
  eng::Log::Info("DummyNativeManager - OpenWebAppView(" + url + ")");
}

void DummyNativeManager::ShowIntroVideo() {
  eng::Log::Info("DummyNativeManager - ShowIntroVideo()");
  // The handle is empty before the first intro and once the player is gone. finished() covers a
  // player that has ended but can still be reached, so a new intro may start then.
  if (IntroVideoPlayer* playing = _introPlayer.get(); playing && !playing->finished()) return;
  eng::GameObject* go = eng::GameObject::Create("IntroVideo", &transform());
  _introPlayer = go->AddComponent<IntroVideoPlayer>();
}

}  // namespace Velmo::Module::Native
