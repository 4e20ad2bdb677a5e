#pragma once
// AdmobController: the game's ad rules. Banners are shown and hidden on
// request; interstitials are paced: at most one per interstitialDelayTime
// seconds of the local clock, across restarts, by the time of the last
// request stored in the preference "lastInterstitlaiAdsTime" (decimal ticks
// of 100 ns since the start of year 1, local time).
// A stored value that is not such a tick count counts as no stored time,
// and one in the future (the clock was set back) as elapsed, so neither can
// stop the scene change that asks for an ad nor switch interstitials off
// until the clock catches up.
// The clock is injectable (tests use a fixed one). Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace nautilo {

class AdmobController {
public:
  // Seconds of the local clock between two interstitial requests.
  static constexpr int interstitialDelayTime = 180;
  // 100-ns ticks in a second, and at 1970-01-01 00:00 counted from year 1.
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
  // The largest tick count a date can have (the last instant of year 9999).
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

  // The bridge's BannerAd("on") / BannerAd("off").
  static void ShowBannerAds();
  static void HideBannerAds();
  // InterstitialAd("on") when the last request is at least
  // interstitialDelayTime seconds old (or there was none), then stores now.
  static void ShowInterstitialAds();

  // Local time now, in ticks.
  using TickSource = std::function<int64_t()>;
  static void SetTickSource(TickSource source);  // empty: the system's local clock
  static int64_t LocalTicksNow();
  // A stored tick count: decimal digits only, at most kMaxTicks.
  static std::optional<int64_t> ParseTicks(std::string_view text);
};

}  // namespace nautilo
