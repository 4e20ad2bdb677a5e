#pragma once
// AndroidManager: the bridge on the device. Each operation becomes a call on
// one of the native plugin's two Java singletons, "com.velmo.plugin.Util"
// (pages, web views, the intro video, the version) and
// "com.velmo.plugin.AdmobManager" (banner and interstitial ads); their
// callbacks come back as messages to this object ("AndroidManager") through
// the native message queue, on the main thread between frames.
// A missing class, singleton or method is a logged error naming it, never a
// crash or a pending Java exception: the operations that need it then do
// nothing, and the game goes on without ads or native pages.
// This header stays free of jni.h; the JNI code is android_manager.cpp.
// Install() makes NativeManager create this bridge. Main thread only.
#include <functional>
#include <string>
#include <string_view>

#include "game/native/inative_message_bridge.h"
#include "game/native/native_event.h"

namespace Velmo::Module::Native {

class IJavaHost;

// A JNI global reference (a jobject), or none.
struct JavaRef {
  void* ref = nullptr;
  explicit operator bool() const { return ref != nullptr; }
};

class AndroidManager : public NativeEvent, public INativeMessageBridge {
public:
  // `host` outlives the bridge object (it lives for the run).
  explicit AndroidManager(IJavaHost& host) : host_(host) {}

  // From now on NativeManager's Init makes an AndroidManager on `host`.
  static void Install(IJavaHost& host);
  // The Java class whose static native method
  // `send(String target, String method, String message)` delivers callbacks.
  static constexpr const char* kMessagesClass = "nautilo.NativeMessages";

  void MoreApp(const std::string& identifier) override;
  void ShowAppPage(const std::string& identifier) override;
  void BannerAd(const std::string& action) override;
  void InterstitialAd(const std::string& action) override;
  void InterstitialAd(const std::string& action, std::function<void()> onClosed) override;
  void OpenWebView(const std::string& url) override;
  int GetVersionCode() override;
  void ShowYoutube(const std::string& url) override;
  void OpenWebAppView(const std::string& url) override;
  void ShowIntroVideo() override;

  // Delivers a callback by name to the handler of that name below.
  void ReceiveMessage(std::string_view method, const std::string& argument) override;

  // The native side's callbacks (each takes the message's one string).
  void OnInitAdmob(const std::string& argument);
  void OnSuccessAddBanner(const std::string& argument);
  void OnAdBannerOpen(const std::string& argument);
  void BannerHeight(const std::string& argument);
  void OnFailedAddBanner(const std::string& argument);
  void OnAdBannerClicked(const std::string& argument);
  void OnAdBannerClosed(const std::string& argument);
  void OpenInterstitial(const std::string& argument);
  void ClosedInterstitial(const std::string& argument);
  void ClosedFrontAd(const std::string& argument);

  int bannerPixelHeight() const { return _bannerPixelHeight; }
  bool hasUtil() const { return static_cast<bool>(_utilInstance); }
  bool hasAdmobManager() const { return static_cast<bool>(_admobManagerInstance); }
  bool interstitialCloseIsPending() const { return static_cast<bool>(_interstitialAdClosed); }

protected:
  void Awake() override;
  void OnDestroy() override;

private:
  void ShowBannerAd();
  void HideBannerAd();
  void AddBannerAd();
  void LoadInterstitialAd();
  void ShowInterstitialAd();
  // Util's or Ads' method `name` taking one string (or, with nullptr, nothing).
  void CallUtil(const char* name, const std::string* argument);
  void CallAds(const char* name, const std::string* argument);

  IJavaHost& host_;
  int _bannerPixelHeight = 0;
  JavaRef _mainActivity;
  JavaRef _utilInstance;
  JavaRef _admobManagerInstance;
  std::function<void()> _interstitialAdClosed;
};

}  // namespace Velmo::Module::Native
