#pragma once
// The records the dev server answers with, as read from its records file
// (records.json in the data folder; the format is in docs/content/dev-server.md).
// Images are named by file name here; the server turns them into addresses
// when it answers. Versions left out of the file are filled from the build's
// own settings by the server, so a default build is never told to update.
// Parsing is strict (unknown keys, wrong types and bad names are errors with
// the path of the value) because a typo here would otherwise only show as a
// silently missing popup in the game. Plain data, immutable once loaded.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nautilo::devserver {

class RecordsError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A text in one or more languages ("korean", "english"); a plain string in
// the file is stored under "" and serves every language.
struct LocalizedText {
  std::map<std::string, std::string> byLanguage;
  // The text for `language`, else the English one, else the shared one,
  // else the first there is.
  std::string For(std::string_view language) const;
};

struct StatusRecord {
  int useBanner = 1;
  int useInterstitial = 1;
  int active = 1;
  // Absent: the build's own version (no update is demanded).
  std::optional<std::string> version;
  std::optional<int> versionCode;
};

struct VideoChannelRecord {
  // Absent: the build settings' video channel address.
  std::optional<std::string> link;
  std::string image;
};

struct MoreAppsRecord {
  int viewOrder = 0;
  std::string package;
  std::string appleId;
  std::string image;
};

struct AffiliateRecord {
  std::string tblKey;
  std::string eventName;
  std::int64_t intervalMs = 0;
  std::string eventLink;
  std::string image;
  LocalizedText buttonText;
  std::int64_t fixDate = 0;
};

struct PromotedAppRecord {
  int viewOrder = 0;
  std::string package;
  std::string appleId;
  LocalizedText title;
  std::string image;
  std::int64_t fixDate = 0;
};

// One app of the older package-information list.
struct ListedAppRecord {
  std::string package;
  std::string name;
  std::string image;
};

struct Records {
  int popupPeriodHours = 24;
  int reviewPeriod = 0;
  StatusRecord status;
  std::optional<VideoChannelRecord> videoChannel;
  std::optional<MoreAppsRecord> moreApps;
  std::vector<AffiliateRecord> events;
  std::vector<PromotedAppRecord> promotions;
  std::vector<ListedAppRecord> listedApps;

  // `source` names the text in error messages.
  static Records Parse(std::string_view text, std::string_view source);
  static Records Load(const std::filesystem::path& path);

  // Every image file name the records refer to, each once, sorted.
  std::vector<std::string> ImageNames() const;
};

// A file name the server may send from its image folder: 1 to 64 of
// A-Z a-z 0-9 _ - followed by ".png". No dots before the extension, so
// nothing like "..", no separators of any kind.
bool IsPlainImageName(std::string_view name);

}  // namespace nautilo::devserver
