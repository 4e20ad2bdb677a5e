#pragma once
// Build settings: the addresses and identifiers that differ between builds
// (server, internet check, store and policy pages, ad ids, package and
// version). Read from the app's config file (eng::Config, which the app loads
// once) over safe defaults that keep every request on loopback and every
// identifier an obvious test value. A value of the wrong type, or an address
// that is not http(s), keeps its default with a warning; a bad file has
// already been reported by eng::Config and reads as empty. The dev server
// (tools/dev_server) reads the same file through this type.
// Not for anything secret: the file ships with the app.
// Main thread: InstallBuildSettings at start-up, then read through Current().
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {
class Config;
}

namespace nautilo {

struct BuildSettings {
  // Base addresses of the game server (scheme, host, port; stored without a
  // trailing slash). The development one is used by development builds.
  std::string serverAddress = "http://127.0.0.1:8765";
  std::string serverAddressDev = "http://127.0.0.1:8765";
  // Answered by a HEAD request when the device is online.
  std::string internetCheckAddress = "http://127.0.0.1:8765/ping";
  // Store page address patterns; "{id}" becomes the package identifier
  // (Android) or the app-store numeric id (other platforms).
  std::string storePageAndroid = "https://example.com/store/apps/details?id={id}";
  std::string storePageOther = "https://example.com/store/app/id{id}";
  std::string privacyPolicyKo = "https://example.com/nautilo/privacy/ko";
  std::string privacyPolicyEn = "https://example.com/nautilo/privacy/en";
  std::string termsKo = "https://example.com/nautilo/terms/ko";
  std::string termsEn = "https://example.com/nautilo/terms/en";
  // The ad network's published test identifiers: they never serve real ads.
  std::string adApplicationId = "ca-app-pub-3940256099942544~3347511713";
  std::string bannerAdUnitId = "ca-app-pub-3940256099942544/6300978111";
  std::string interstitialAdUnitId = "ca-app-pub-3940256099942544/1033173712";
  // This app's numeric id in the other platform's app store; 0 = none.
  std::int64_t appStoreId = 0;
  std::string packageId = "com.example.nautilo";
  std::string versionName = "0.1.0";
  int versionCode = 1;
  std::string videoChannelAddress = "https://example.com/nautilo/videos";
  // The package-information (more apps) request address.
  std::string moreAppsAddress = "http://127.0.0.1:8765/more-apps";
  // Desktop: run the bundled dev server inside the game and point the
  // addresses above that name it at its port (app/, docs/content/dev-server.md).
  bool embeddedServer = true;

  // The config's values over `base` (the built-in defaults by default).
  static BuildSettings FromConfig(const eng::Config& config);
  static BuildSettings FromConfig(const eng::Config& config, const BuildSettings& base);

  // The settings of this run: the defaults until installed.
  static const BuildSettings& Current();
  static void Install(BuildSettings settings);

  // The server base for this kind of build joined with `path` by exactly one
  // slash: ServerUrl(false, "/rpc/x") -> "http://127.0.0.1:8765/rpc/x".
  std::string ServerUrl(bool developmentBuild, std::string_view path) const;
  // The store page of `packageName` (Android pattern); the name is
  // percent-encoded, so any text gives a well-formed address.
  std::string StorePageForPackage(std::string_view packageName) const;
  // The store page of this app on the other platform (appStoreId).
  std::string StorePageForAppStoreId() const;
  const std::string& PrivacyPolicyPage(bool english) const { return english ? privacyPolicyEn : privacyPolicyKo; }
  const std::string& TermsPage(bool english) const { return english ? termsEn : termsKo; }
};

// The start-up step: reads the build settings from the run's config
// (eng::Config::Current(), loaded by the App), installs them, and fills the
// package id and version of eng::DeviceFacts from them.
void InstallBuildSettings();

}  // namespace nautilo
