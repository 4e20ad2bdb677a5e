#pragma once
// Turns the records into the JSON bodies of the dev server's answers: the
// init response and the older package-information list. Key names are the
// wire names the game reads, letter for letter (including "review_preiod").
// Image file names become addresses under `imageBase` (the server's own
// "/images/" address). Pure functions of their arguments.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "records.h"

namespace nautilo::devserver {

// The newest version the server announces.
struct ServedVersion {
  std::string name;
  int code = 0;
};

// The records' own version where they give one, else the build's; with
// `forceUpdate`, a version one step above the build's (name and code), so
// any client of this build must update.
ServedVersion ResolveVersion(const StatusRecord& status, std::string_view buildVersion, int buildCode,
                             bool forceUpdate);

// "0.1.0" -> "0.1.1": the last number raised by one. A name that is not two
// to four dot-separated numbers gives "9999.0", above any real version.
std::string NextVersion(std::string_view version);

struct InitContext {
  ServedVersion version;
  std::string videoChannelFallback;  // youtube_info.link when the records give none
  std::string imageBase;             // ends with '/'
  std::string os;                    // echoed
  std::string language;              // lower case; picks the texts
  std::int64_t nowMs = 0;            // the server's clock
};

nlohmann::json InitResponseJson(const Records& records, const InitContext& context);

// {"moreApp": [...], "moreAppIOS": [...]}: both lists hold the same apps.
nlohmann::json MoreAppsJson(const Records& records, std::string_view imageBase);

}  // namespace nautilo::devserver
