#pragma once
// The wire records of the maker's server: the init response and the log
// response. Keys are the field names letter for letter (misspellings
// included: "review_preiod"). Reading is lenient on purpose, because the
// answers come from outside: a key that is absent, null or of the wrong type
// leaves its field empty (0, "", no record, no list) and never throws; a
// wrong type also logs a warning naming the key. Plain data.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmo::Module::Server {

struct StatusInfo {
  int use_banner = 0;        // not used
  int use_interstitial = 0;  // not used
  std::string language;      // not used
  // The newest version name (dotted numbers) and code.
  std::string version;
  int version_code = 0;
  int active = 0;  // not used
};

struct YoutubeInfo {
  std::string link;  // the channel address
  std::string img;   // the icon's image address
};

struct MoreInfo {
  int view_order = 0;  // not used
  std::string package;
  std::string apple_id;  // not used on Android
  std::string icon;      // the icon's image address
};

struct AffiliateEvent {
  std::string tbl_key;        // the event's identity in preference keys
  std::string event_name;     // reported in event logs
  std::int64_t interval = 0;  // least time between two showings, ms
  std::string event_link;
  std::string img_url;
  std::string btn_text;
  std::int64_t fix_date = 0;  // a revision stamp; a change restarts the pacing
};

struct PopupList {
  int view_order = 0;  // sort key of the rotation
  std::string package;
  std::string apple_id;  // not used on Android
  std::string img_text;  // the popup's title
  std::string img_url;   // the image address's first part...
  std::string img;       // ...and its second
  std::int64_t fix_date = 0;
};

struct InitResponse {
  std::string os;  // echo of the platform; not used
  std::optional<StatusInfo> status_info;
  std::optional<YoutubeInfo> youtube_info;
  std::optional<MoreInfo> more_info;
  std::vector<AffiliateEvent> event_info;
  std::vector<PopupList> popup_list;
  int popup_period = 0;   // hours between two cross-promotion popups
  int review_preiod = 0;  // not used
  std::int64_t time = 0;  // the server's clock, ms; not used
};

struct ResponseBase {
  std::string success;
};

struct LogResponse : ResponseBase {
  std::string data;
};

// None when the body is no JSON object.
std::optional<InitResponse> ParseInitResponse(std::string_view body);
std::optional<LogResponse> ParseLogResponse(std::string_view body);

}  // namespace Velmo::Module::Server
