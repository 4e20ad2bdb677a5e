/*
 * Builds the JSON bodies the server answers with and settles which version it announces.
 * ResolveVersion chooses between the records, the build's own values and a forced step upwards;
 * InitResponseJson takes the settled version from its context. Both JSON builders only read their
 * arguments. Optional sections are left out when the records lack them, while the lists are sent
 * even when empty.
 */
#include "responses.h"

#include <charconv>
#include <vector>

namespace nautilo::devserver {
namespace {

using Json = nlohmann::json;

// Two to four non-negative integers joined by dots.
bool ParseVersion(std::string_view s, std::vector<long long>& parts) {
  parts.clear();
  std::size_t start = 0;
  while (true) {
    std::size_t dot = s.find('.', start);
    std::string_view piece = s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    long long v = 0;
    auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
    // from_chars stops at the first character that is not a digit, so "1.2b" fails because ptr
    // falls short of the end. An empty piece, as in "1..2" or "1.", and a number too large for
    // long long fail too.
    if (piece.empty() || ec != std::errc() || ptr != piece.data() + piece.size() || v < 0) return false;
    parts.push_back(v);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts.size() >= 2 && parts.size() <= 4;
}

}  // namespace

// Raises the last part without a carry: "1.2.9" becomes "1.2.10". Leading zeros are lost, so
// "1.05" becomes "1.6". A version that cannot be parsed or raised gives a fixed high one.
std::string NextVersion(std::string_view version) {
  std::vector<long long> parts;
  if (!ParseVersion(version, parts) || parts.back() == INT64_MAX) return "9999.0";
  ++parts.back();
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "." : "") + std::to_string(parts[i]);
  return out;
}

ServedVersion ResolveVersion(const StatusRecord& status, std::string_view buildVersion, int buildCode,
                             bool forceUpdate) {
  // Forcing ignores any version in the records and steps up from the build's own. The code stays
  // as it is at INT32_MAX, where adding one would overflow.
  if (forceUpdate) return {NextVersion(buildVersion), buildCode < INT32_MAX ? buildCode + 1 : buildCode};
  return {status.version.value_or(std::string(buildVersion)), status.versionCode.value_or(buildCode)};
}

Json InitResponseJson(const Records& records, const InitContext& c) {
  Json r = Json::object();
  r["os"] = c.os;
  r["status_info"] = {
      {"use_banner", records.status.useBanner},
      {"use_interstitial", records.status.useInterstitial},
      {"language", c.language},
      {"version", c.version.name},
      {"version_code", c.version.code},
      {"active", records.status.active},
  };
  if (records.videoChannel) {
    // The image address is a plain join, so any separator has to be part of imageBase.
    r["youtube_info"] = {
        {"link", records.videoChannel->link.value_or(c.videoChannelFallback)},
        {"img", c.imageBase + records.videoChannel->image},
    };
  }
  if (records.moreApps) {
    r["more_info"] = {
        {"view_order", records.moreApps->viewOrder},
        {"package", records.moreApps->package},
        {"apple_id", records.moreApps->appleId},
        {"icon", c.imageBase + records.moreApps->image},
    };
  }
  Json events = Json::array();
  for (const auto& e : records.events) {
    events.push_back({
        {"tbl_key", e.tblKey},
        {"event_name", e.eventName},
        {"interval", e.intervalMs},
        {"event_link", e.eventLink},
        {"img_url", c.imageBase + e.image},
        {"btn_text", e.buttonText.For(c.language)},
        {"fix_date", e.fixDate},
    });
  }
  r["event_info"] = std::move(events);
  Json popups = Json::array();
  for (const auto& p : records.promotions) {
    // The client joins the two parts without a separator.
    popups.push_back({
        {"view_order", p.viewOrder},
        {"package", p.package},
        {"apple_id", p.appleId},
        {"img_text", p.title.For(c.language)},
        {"img_url", c.imageBase},
        {"img", p.image},
        {"fix_date", p.fixDate},
    });
  }
  r["popup_list"] = std::move(popups);
  r["popup_period"] = records.popupPeriodHours;
  r["review_preiod"] = records.reviewPeriod;
  r["time"] = c.nowMs;
  return r;
}

Json MoreAppsJson(const Records& records, std::string_view imageBase) {
  Json apps = Json::array();
  for (const auto& a : records.listedApps) {
    apps.push_back({
        {"package_name", a.package},
        {"name", a.name},
        {"img_url", std::string(imageBase)},
        {"img_name", a.image},
    });
  }
  // The same list goes out under both keys. The library turns a list of pairs that each begin with
  // a string into an object.
  return {{"moreApp", apps}, {"moreAppIOS", apps}};
}

}  // namespace nautilo::devserver
