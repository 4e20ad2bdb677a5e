/*
 * Reads server, store and policy addresses, ad ids and version data from a JSON object laid over a
 * set of base values. FromText and Load both parse first and pass the result to FromParsed, which
 * returns the base unchanged when parsing failed or the top value is not an object. Otherwise
 * ReadAll overwrites a copy of the base field by field, and a rejected address or store id is
 * warned about and skipped without losing the rest. Install replaces the process-wide settings
 * that Current() returns.
 */
#include "eng/data/build_settings.h"

#include <cctype>
#include <utility>

#include "eng/core/log.h"
#include "eng/data/json.h"

namespace eng {
namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Everything that uses these addresses (the HTTP client, the web opener)
// speaks only http(s); anything else is a typo that would fail far from here.
bool IsWebAddress(std::string_view s) {
  // The value is the length of the scheme prefix, with 0 for no match. It also lets the next line
  // refuse an address that is nothing but a scheme.
  std::size_t scheme = StartsWithNoCase(s, "https://") ? 8 : StartsWithNoCase(s, "http://") ? 7 : 0;
  if (scheme == 0 || s.size() == scheme) return false;
  for (unsigned char c : s)
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

void ReadAddress(const json::Json& obj, std::string_view key, std::string& field) {
  // Reading into a local keeps a rejected address from overwriting the value already in the field.
  std::string value;
  if (!json::Read(obj, key, value)) return;
  if (!IsWebAddress(value)) {
    // Puts the key on the path that Warn prints; it has to be alive during that call.
    json::detail::KeyScope scope(key);
    json::detail::Warn("expected an http:// or https:// address, found \"" + value + "\"");
    return;
  }
  field = std::move(value);
}

// Never eats into the "//" after the scheme.
std::string WithoutTrailingSlashes(std::string s) {
  auto scheme = s.find("://");
  std::size_t keep = scheme == std::string::npos ? 1 : scheme + 3;
  while (s.size() > keep && s.back() == '/') s.pop_back();
  return s;
}

std::string PercentEncode(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The bytes must be unsigned: a negative char would be invalid for isalnum and would index
  // outside the hex digits. A space (0x20) becomes "%20", and a UTF-8 character is escaped byte by
  // byte.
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

// Fills the first {id} only, and returns a pattern without one unchanged. The id is encoded on the
// way in: "page/{id}" with "a b" gives "page/a%20b".
std::string FillPattern(const std::string& pattern, std::string_view id) {
  std::string out = pattern;
  const std::string_view hole = "{id}";
  auto at = out.find(hole);
  if (at == std::string::npos) return out;
  out.replace(at, hole.size(), PercentEncode(id));
  return out;
}

BuildSettings& Installed() {
  static BuildSettings settings;
  return settings;
}

void ReadAll(const json::Json& obj, BuildSettings& s) {
  ReadAddress(obj, "serverAddress", s.serverAddress);
  ReadAddress(obj, "serverAddressDev", s.serverAddressDev);
  ReadAddress(obj, "internetCheckAddress", s.internetCheckAddress);
  ReadAddress(obj, "storePageAndroid", s.storePageAndroid);
  ReadAddress(obj, "storePageOther", s.storePageOther);
  ReadAddress(obj, "privacyPolicyKo", s.privacyPolicyKo);
  ReadAddress(obj, "privacyPolicyEn", s.privacyPolicyEn);
  ReadAddress(obj, "termsKo", s.termsKo);
  ReadAddress(obj, "termsEn", s.termsEn);
  json::Read(obj, "adApplicationId", s.adApplicationId);
  json::Read(obj, "bannerAdUnitId", s.bannerAdUnitId);
  json::Read(obj, "interstitialAdUnitId", s.interstitialAdUnitId);
  // Starts from the current id and goes through a local, so a negative number can be refused
  // before it reaches the settings.
  std::int64_t storeId = s.appStoreId;
  if (json::Read(obj, "appStoreId", storeId)) {
    if (storeId < 0) {
      json::detail::KeyScope scope("appStoreId");
      json::detail::Warn("expected a non-negative id, found " + std::to_string(storeId));
    } else {
      s.appStoreId = storeId;
    }
  }
  json::Read(obj, "packageId", s.packageId);
  json::Read(obj, "versionName", s.versionName);
  json::Read(obj, "versionCode", s.versionCode);
  ReadAddress(obj, "videoChannelAddress", s.videoChannelAddress);
  ReadAddress(obj, "moreAppsAddress", s.moreAppsAddress);
  // Callers join endpoint paths that start with "/".
  s.serverAddress = WithoutTrailingSlashes(std::move(s.serverAddress));
  s.serverAddressDev = WithoutTrailingSlashes(std::move(s.serverAddressDev));
}

BuildSettings FromParsed(const json::ParseResult& parsed, std::string_view source,
                         const BuildSettings& base) {
  if (!parsed) {
    Log::Error("build settings: " + parsed.error + "; using the defaults");
    return base;
  }
  if (!parsed.value.is_object()) {
    Log::Error("build settings: " + std::string(source) + ": expected a JSON object, found " +
               json::detail::Describe(parsed.value) + "; using the defaults");
    return base;
  }
  // Working on a copy of the base means that keys absent from the JSON keep their base values.
  BuildSettings s = base;
  // Must stay alive through ReadAll, so that its warnings name this source.
  json::SourceScope scope(source);
  ReadAll(parsed.value, s);
  return s;
}

}  // namespace

BuildSettings BuildSettings::FromText(std::string_view text, std::string_view source,
                                      const BuildSettings& base) {
  return FromParsed(json::Parse(text, source), source, base);
}

BuildSettings BuildSettings::Load(const std::filesystem::path& path, const BuildSettings& base) {
  return FromParsed(json::ParseFile(path), path.string(), base);
}

BuildSettings BuildSettings::FromText(std::string_view text, std::string_view source) {
  return FromText(text, source, BuildSettings{});
}

BuildSettings BuildSettings::Load(const std::filesystem::path& path) {
  return Load(path, BuildSettings{});
}

const BuildSettings& BuildSettings::Current() { return Installed(); }

// Assigns into the same object, so references from Current() stay valid and show the new values,
// but views into its old strings must not be kept.
void BuildSettings::Install(BuildSettings settings) { Installed() = std::move(settings); }

std::string BuildSettings::ServerUrl(bool developmentBuild, std::string_view path) const {
  // Trimmed again because Install also accepts settings that did not pass through ReadAll. Exactly
  // one slash then joins the two parts, so "api" and "//api" give the same URL, and an empty path
  // gives the address with a final slash.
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

}  // namespace eng
