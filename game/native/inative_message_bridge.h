#pragma once
// INativeMessageBridge: every call the game makes into the native platform
// layer (ads, store pages, web views, the intro video, the version code).
// The game reaches it through NativeManager::NativeBridge(); which
// implementation stands behind it is the build's choice (AndroidManager on
// the device, DummyNativeManager everywhere else).
// Action strings are compared exactly: "on" and "off", nothing else.
// Main thread only; the native side answers through NativeEvent.
#include <functional>
#include <string>

namespace Velmo::Module::Native {

class INativeMessageBridge {
public:
  virtual ~INativeMessageBridge() = default;

  // The more-apps action for a package name from the maker's server.
  virtual void MoreApp(const std::string& identifier) = 0;
  // The store page of the app with this package name.
  virtual void ShowAppPage(const std::string& identifier) = 0;
  // "on" shows the banner, "off" hides it.
  virtual void BannerAd(const std::string& action) = 0;
  // "on" shows an interstitial.
  virtual void InterstitialAd(const std::string& action) = 0;
  // As above; `onClosed` runs when the native side reports the interstitial
  // closed. A later call's callback replaces a pending one.
  virtual void InterstitialAd(const std::string& action, std::function<void()> onClosed) = 0;
  virtual void OpenWebView(const std::string& url) = 0;
  // The installed app's version code (the store build number).
  virtual int GetVersionCode() = 0;
  // A link of the maker's video channel.
  virtual void ShowYoutube(const std::string& url) = 0;
  virtual void OpenWebAppView(const std::string& url) = 0;
  // Plays the intro video; its end comes back as "OnIntroVideoFinished".
  virtual void ShowIntroVideo() = 0;
};

}  // namespace Velmo::Module::Native
