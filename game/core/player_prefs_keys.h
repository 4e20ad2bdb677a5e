#pragma once
// Keys of the persistent preferences. The strings are stored on users'
// devices: keep them exactly as they are, misspellings included
// ("lastInterstitlaiAdsTime", "adverntureMetAnimal").

namespace nautilo {

struct PlayerPrefsKeys {
  // Integer ELanguage.
  static constexpr const char* languagePrefs = "language_prefs";
};

struct VelmoPlayerPrefsKeys {
  static constexpr const char* isKorean = "isKorean";
  static constexpr const char* youtubeInfoKind = "youtubeInfoKind";
  static constexpr const char* youtubeInfoUrl = "youtubeInfoUrl";
  static constexpr const char* youtubeInfoKey = "youtubeInfoKey";
  static constexpr const char* moreInfoKind = "moreInfoKind";
  static constexpr const char* moreInfoIcon = "moreInfoIcon";
  static constexpr const char* moreInfoAction = "moreInfoAction";
  // A pattern with one placeholder.
  static constexpr const char* popupTime = "popup{0}";
  static constexpr const char* reviewTime = "reviewTime";
  static constexpr const char* lastPauseTime = "pauseTime";
  static constexpr const char* applicationSetupTime = "applicationSetupTime";
  static constexpr const char* playtimeSinceApplicationSetup = "playtimeSinceApplicationSetup";
  static constexpr const char* avatarPrefs = "avatar_prefs";
  // String: local clock in ticks (100 ns) of the last interstitial request.
  static constexpr const char* lastInterstitialAdsTime = "lastInterstitlaiAdsTime";
  // String: icon name of the animal met in the adventure chapter.
  static constexpr const char* adverntureMetAnimal = "adverntureMetAnimal";
  // Integer 1 once the terms and the privacy policy were accepted.
  static constexpr const char* privacyPolicy = "privacyPolicy";
};

}  // namespace nautilo
