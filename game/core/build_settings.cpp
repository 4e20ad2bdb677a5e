/*
 * Builds the game's settings by laying configuration values over a base and keeps one installed
 * copy for the rest of the program. Web addresses are checked as they are read, and a bad one is
 * reported and leaves the earlier value in place. InstallBuildSettings must run once the
 * configuration is loaded; it also copies the package and version facts to the device record. The
 * remaining methods turn stored addresses and patterns into finished ones.
 */
#include "game/core/build_settings.h"

#include <cctype>
#include <utility>

#include "eng/core/device.h"
#include "eng/data/config.h"
#include "game/core/run_long.h"

namespace nautilo {
namespace {

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Everything that uses these addresses (the HTTP client, the web opener)
// speaks only http(s); anything else is a typo that would fail far from here.
bool IsWebAddress(std::string_view s) {
  // Holds the length of the matched scheme, 8 or 7, or 0 for none. An address of that length is a
  // bare scheme with no host and is refused.
  std::size_t scheme = StartsWithNoCase(s, "https://") ? 8 : StartsWithNoCase(s, "http://") ? 7 : 0;
  if (scheme == 0 || s.size() == scheme) return false;
  // Refuses spaces, control characters and DEL; bytes above 0x7f pass.
  for (unsigned char c : s)
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

void ReadAddress(const eng::Config& config, std::string_view key, std::string& field) {
  std::string value;
  if (!config.Read(key, value)) return;
  if (!IsWebAddress(value)) {
    config.Warn(key, "expected an http:// or https:// address, found \"" + value + "\"");
    return;
  }
  field = std::move(value);
}

// Never eats into the "//" after the scheme.
std::string WithoutTrailingSlashes(std::string s) {
  auto scheme = s.find("://");
  // The limit is the scheme's end, or one character without a scheme, so a lone "/" is kept.
  std::size_t keep = scheme == std::string::npos ? 1 : scheme + 3;
  while (s.size() > keep && s.back() == '/') s.pop_back();
  return s;
}

std::string PercentEncode(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Works byte by byte, so a space becomes %20 and a two-byte UTF-8 letter becomes two groups, as
  // in %C3%A9 for é.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Fills the first "{id}" only; a pattern without one comes back unchanged.
std::string FillPattern(const std::string& pattern, std::string_view id) {
  std::string out = pattern;
  const std::string_view hole = "{id}";
  auto at = out.find(hole);
  if (at == std::string::npos) return out;
  out.replace(at, hole.size(), PercentEncode(id));
  return out;
}

BuildSettings& Installed() {
  // Back to the defaults at every new run (GameRun::Restart), like all run-long state.
  static RunLong<BuildSettings> settings;
  return *settings;
}

void ReadAll(const eng::Config& c, BuildSettings& s) {
  ReadAddress(c, "serverAddress", s.serverAddress);
  ReadAddress(c, "serverAddressDev", s.serverAddressDev);
  ReadAddress(c, "internetCheckAddress", s.internetCheckAddress);
  ReadAddress(c, "storePageAndroid", s.storePageAndroid);
  ReadAddress(c, "storePageOther", s.storePageOther);
  ReadAddress(c, "privacyPolicyKo", s.privacyPolicyKo);
  ReadAddress(c, "privacyPolicyEn", s.privacyPolicyEn);
  ReadAddress(c, "termsKo", s.termsKo);
  ReadAddress(c, "termsEn", s.termsEn);
  c.Read("adApplicationId", s.adApplicationId);
  c.Read("bannerAdUnitId", s.bannerAdUnitId);
  c.Read("interstitialAdUnitId", s.interstitialAdUnitId);
  // Read into a local first, so that a negative id can be refused without overwriting the one
  // already held.
  std::int64_t storeId = s.appStoreId;
  if (c.Read("appStoreId", storeId)) {
    if (storeId < 0) c.Warn("appStoreId", "expected a non-negative id, found " + std::to_string(storeId));
    else s.appStoreId = storeId;
  }
  c.Read("packageId", s.packageId);
  c.Read("versionName", s.versionName);
  c.Read("versionCode", s.versionCode);
  ReadAddress(c, "videoChannelAddress", s.videoChannelAddress);
  ReadAddress(c, "moreAppsAddress", s.moreAppsAddress);
  c.Read("embeddedServer", s.embeddedServer);
  // Callers join endpoint paths that start with "/".
  s.serverAddress = WithoutTrailingSlashes(std::move(s.serverAddress));
  s.serverAddressDev = WithoutTrailingSlashes(std::move(s.serverAddressDev));
}

}  // namespace

// Keys the configuration lacks keep the value from the base.
BuildSettings BuildSettings::FromConfig(const eng::Config& config, const BuildSettings& base) {
  BuildSettings s = base;
  ReadAll(config, s);
  return s;
}

BuildSettings BuildSettings::FromConfig(const eng::Config& config) { return FromConfig(config, BuildSettings{}); }

const BuildSettings& BuildSettings::Current() { return Installed(); }

void BuildSettings::Install(BuildSettings settings) { Installed() = std::move(settings); }

// Exactly one slash joins the two parts, whatever each brings: "host/" and "//v1/x" give
// "host/v1/x". An empty path leaves the address ending in a slash.
std::string BuildSettings::ServerUrl(bool developmentBuild, std::string_view path) const {
  std::string url = WithoutTrailingSlashes(developmentBuild ? serverAddressDev : serverAddress);
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  url += '/';
  url += path;
  return url;
}

std::string BuildSettings::StorePageForPackage(std::string_view packageName) const {
  return FillPattern(storePageAndroid, packageName);
}

std::string BuildSettings::StorePageForAppStoreId() const {
  return FillPattern(storePageOther, std::to_string(appStoreId));
}

void InstallBuildSettings() {
  BuildSettings::Install(BuildSettings::FromConfig(eng::Config::Current()));
  const BuildSettings& s = BuildSettings::Current();
  eng::DeviceFacts& device = eng::DeviceFacts::Current();
  // These are copies, so a later call to Install alone does not change what the device record
  // reports.
  device.packageId = s.packageId;
  device.versionName = s.versionName;
  device.versionCode = s.versionCode;
}

}  // namespace nautilo
