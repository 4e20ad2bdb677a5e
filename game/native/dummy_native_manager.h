#pragma once
// DummyNativeManager: the bridge of builds without a native layer (the
// desktop). It logs every call and does the nearest local thing: web links
// open in the system's browser (http and https only, eng::LinkOpener), and
// the intro video is our own maker intro (IntroVideoPlayer), after which
// "OnIntroVideoFinished" arrives like on the device. There are no ads: an
// interstitial's close callback runs at once. Version code 0.
// Main thread only.
#include "eng/scene/object.h"
#include "game/native/inative_message_bridge.h"
#include "game/native/intro_video_player.h"
#include "game/native/native_event.h"

namespace Velmo::Module::Native {

class DummyNativeManager : public NativeEvent, public INativeMessageBridge {
public:
  void MoreApp(const std::string& identifier) override;
  void ShowAppPage(const std::string& identifier) override;
  void BannerAd(const std::string& action) override;
  void InterstitialAd(const std::string& action) override;
  void InterstitialAd(const std::string& action, std::function<void()> onClosed) override;
  void OpenWebView(const std::string& url) override;
  int GetVersionCode() override { return 0; }
  void ShowYoutube(const std::string& url) override;
  void OpenWebAppView(const std::string& url) override;
  // Plays the maker intro; a call while it plays is ignored.
  void ShowIntroVideo() override;

protected:
  void Awake() override;

private:
  eng::Handle<IntroVideoPlayer> _introPlayer;
};

}  // namespace Velmo::Module::Native
