/*
 * Passes banner commands straight to the native bridge and paces interstitials.
 * ShowInterstitialAds compares the stored time of the last request with LocalTicksNow; when enough
 * time has passed it sends the command and stores the new time. The clock is one replaceable
 * function shared by all callers, and ParseTicks filters the stored text.
 */
#include "game/native/admob_controller.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <string>

#include "eng/core/log.h"
#include "eng/prefs/prefs.h"
#include "game/core/player_prefs_keys.h"
#include "game/core/run_long.h"
#include "game/native/native_manager.h"

namespace nautilo {
namespace {

AdmobController::TickSource& CurrentTickSource() {
  static RunLong<AdmobController::TickSource> source;
  return *source;
}

int64_t SystemLocalTicks() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  // Stays 0 when localtime_r fails, which makes the result UTC. At UTC+9 it is 32,400 seconds, or
  // 324,000,000,000 ticks.
  long offset = 0;
  if (localtime_r(&seconds, &local)) offset = local.tm_gmtoff;
  const int64_t sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() / 100;
  return AdmobController::kUnixEpochTicks + sinceEpoch +
         static_cast<int64_t>(offset) * AdmobController::kTicksPerSecond;
}

}  // namespace

void AdmobController::ShowBannerAds() { Velmo::Module::Native::NativeManager::NativeBridge()->BannerAd("on"); }

void AdmobController::HideBannerAds() { Velmo::Module::Native::NativeManager::NativeBridge()->BannerAd("off"); }

void AdmobController::ShowInterstitialAds() {
  const char* key = VelmoPlayerPrefsKeys::lastInterstitialAdsTime;
  const std::string stored = eng::Preferences::Current().GetString(key, "");
  const int64_t now = LocalTicksNow();
  if (!stored.empty()) {
    // The division drops fractions: 179.9 seconds count as 179 and are held back, while 180 pass.
    if (std::optional<int64_t> last = ParseTicks(stored)) {
      // A stored time after now (the clock was set back) counts as long past:
      // otherwise ads would stop until the clock caught up with it.
      if (*last <= now && (now - *last) / kTicksPerSecond < interstitialDelayTime) return;
    } else {
      eng::Log::Warning(std::string(key) + " holds \"" + stored + "\", not a tick count; taken as no earlier ad");
    }
  }
  Velmo::Module::Native::NativeManager::NativeBridge()->InterstitialAd("on");
  // Records the request, whether or not an ad appeared, so a request that shows nothing also
  // starts the delay.
  eng::Preferences::Current().SetString(key, std::to_string(now));
}

void AdmobController::SetTickSource(TickSource source) { CurrentTickSource() = std::move(source); }

int64_t AdmobController::LocalTicksNow() {
  const TickSource& source = CurrentTickSource();
  return source ? source() : SystemLocalTicks();
}

std::optional<int64_t> AdmobController::ParseTicks(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  int64_t value = 0;
  // The digit check has already refused signs and spaces, which leaves from_chars to report a
  // number too large for int64_t.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value > kMaxTicks) return std::nullopt;
  return value;
}

}  // namespace nautilo
