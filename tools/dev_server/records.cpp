/*
 * Turns the text of a JSON records file into a checked Records value, or throws a RecordsError
 * naming the source and the place of the fault. Load reads the file and passes the text to Parse,
 * which wraps each object with fixed keys in an ObjectReader; small helpers add the checks for
 * package names, image names, links and texts. The reader notes the keys it is asked for, so Done
 * must follow the last lookup in an object. Sections left out of the file keep their defaults or
 * stay empty.
 */
#include "records.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace nautilo::devserver {
namespace {

using Json = nlohmann::json;

// One JSON object being read: remembers which keys were asked for, so that
// Done() can name a key nobody knows (usually a typo).
class ObjectReader {
public:
  // Keeps a reference to the JSON value and a view of the source name, so both must outlive the
  // reader. In Parse they do: `root` and `source` last for the whole call.
  ObjectReader(const Json& json, std::string path, std::string_view source)
      : json_(json), path_(std::move(path)), source_(source) {
    if (!json_.is_object()) Fail(path_, "expected an object");
  }

  [[noreturn]] void Fail(const std::string& at, const std::string& what) const {
    throw RecordsError(std::string(source_) + ": " + (at.empty() ? "top level" : at) + ": " + what);
  }

  std::string At(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  }

  // Asking is what marks a key as known, even when it is absent. Every getter goes through here,
  // so a key read any other way would be rejected by Done.
  const Json* Find(std::string_view key) {
    known_.insert(std::string(key));
    auto it = json_.find(key);
    return it == json_.end() ? nullptr : &*it;
  }

  const Json& Need(std::string_view key) {
    const Json* j = Find(key);
    if (!j) Fail(At(key), "missing");
    return *j;
  }

  std::string String(std::string_view key) {
    const Json& j = Need(key);
    if (!j.is_string()) Fail(At(key), "expected a string");
    return j.get<std::string>();
  }

  // Only an absent key gives nullopt. A key whose value is null is present, so it goes on to
  // String and fails there.
  std::optional<std::string> OptionalString(std::string_view key) {
    if (!Find(key)) return std::nullopt;
    return String(key);
  }

  std::int64_t Int64(std::string_view key, std::int64_t min, std::int64_t max) {
    const Json& j = Need(key);
    // The library stores 1.0, and integers too large for 64 bits, as floating point, so they are
    // refused here.
    if (!j.is_number_integer()) Fail(At(key), "expected an integer");
    std::int64_t v = 0;
    // Non-negative numbers are parsed as unsigned, and one above INT64_MAX would turn negative in
    // a plain conversion, so the upper limit is compared unsigned first. The test for max < 0
    // keeps a negative limit from becoming a huge one in the cast.
    if (j.is_number_unsigned()) {
      auto u = j.get<std::uint64_t>();
      if (max < 0 || u > static_cast<std::uint64_t>(max)) Fail(At(key), RangeText(min, max));
      v = static_cast<std::int64_t>(u);
    } else {
      v = j.get<std::int64_t>();
    }
    if (v < min || v > max) Fail(At(key), RangeText(min, max));
    return v;
  }

  int Int(std::string_view key, int min = INT32_MIN, int max = INT32_MAX) {
    // The cast loses nothing, because both limits are ints and Int64 returns only values between
    // them.
    return static_cast<int>(Int64(key, min, max));
  }

  std::optional<int> OptionalInt(std::string_view key, int min = INT32_MIN, int max = INT32_MAX) {
    if (!Find(key)) return std::nullopt;
    return Int(key, min, max);
  }

  static std::string RangeText(std::int64_t min, std::int64_t max) {
    return "out of range " + std::to_string(min) + ".." + std::to_string(max);
  }

  void Done() const {
    // Looks at this object's own keys only; a nested object needs a reader and a Done call of its
    // own.
    for (auto it = json_.begin(); it != json_.end(); ++it)
      if (!known_.count(it.key())) Fail(At(it.key()), "unknown key");
  }

  const std::string& path() const { return path_; }
  std::string_view source() const { return source_; }

private:
  const Json& json_;
  std::string path_;
  std::string_view source_;
  std::set<std::string, std::less<>> known_;
};

bool IsPackageName(std::string_view s) {
  if (s.empty() || s.size() > 128) return false;
  return std::all_of(s.begin(), s.end(), [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}

bool IsWebAddress(std::string_view s) {
  bool scheme = s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0;
  if (!scheme) return false;
  // Refuses spaces, line breaks and other control characters. With a signed char, UTF-8 bytes
  // above 0x7f would be negative and fail the comparison with the space; as unsigned they pass.
  return std::none_of(s.begin(), s.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

std::string Package(ObjectReader& r, std::string_view key) {
  std::string v = r.String(key);
  if (!IsPackageName(v)) r.Fail(r.At(key), "not a package name: \"" + v + "\"");
  return v;
}

std::string Image(ObjectReader& r, std::string_view key) {
  std::string v = r.String(key);
  if (!IsPlainImageName(v)) r.Fail(r.At(key), "not a plain .png file name: \"" + v + "\"");
  return v;
}

std::string Link(ObjectReader& r, std::string_view key) {
  std::string v = r.String(key);
  if (!IsWebAddress(v)) r.Fail(r.At(key), "expected an http:// or https:// address");
  return v;
}

// A plain "Play" becomes one entry under the empty key, an object becomes one entry per language.
// On success there is at least one entry, so For has a text to return.
LocalizedText Localized(ObjectReader& r, std::string_view key) {
  const Json& j = r.Need(key);
  LocalizedText t;
  if (j.is_string()) {
    t.byLanguage[""] = j.get<std::string>();
    return t;
  }
  if (!j.is_object() || j.empty()) r.Fail(r.At(key), "expected a string or an object of texts by language");
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it->is_string()) r.Fail(r.At(key) + "." + it.key(), "expected a string");
    // The empty key is the slot for a plain string that serves every language, so an object may
    // not use it.
    if (it.key().empty()) r.Fail(r.At(key), "empty language name");
    t.byLanguage[it.key()] = it->get<std::string>();
  }
  return t;
}

// Reads an optional array in file order; an absent key gives an empty list. Done is called here
// for each element, so the readOne callbacks must ask for all their keys but need not call it. The
// index starts at 0: a bad link in the third event is reported at "event_info[2].event_link".
template <typename T, typename F> std::vector<T> List(ObjectReader& r, std::string_view key, F readOne) {
  std::vector<T> out;
  const Json* j = r.Find(key);
  if (!j) return out;
  if (!j->is_array()) r.Fail(r.At(key), "expected an array");
  for (std::size_t i = 0; i < j->size(); ++i) {
    ObjectReader item((*j)[i], r.At(key) + "[" + std::to_string(i) + "]", r.source());
    out.push_back(readOne(item));
    item.Done();
  }
  return out;
}

}  // namespace

bool IsPlainImageName(std::string_view name) {
  constexpr std::string_view ext = ".png";
  // ".png" alone is refused and "a.png" is the shortest name that passes. Checking the length
  // first also keeps the subtractions below from wrapping around. The extension must be lower
  // case.
  if (name.size() <= ext.size() || name.size() > 64 + ext.size()) return false;
  if (name.substr(name.size() - ext.size()) != ext) return false;
  std::string_view stem = name.substr(0, name.size() - ext.size());
  return std::all_of(stem.begin(), stem.end(), [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

std::string LocalizedText::For(std::string_view language) const {
  // An entry with an empty text still counts as found and is returned without trying the next key.
  for (std::string_view key : {language, std::string_view("english"), std::string_view("")}) {
    auto it = byLanguage.find(std::string(key));
    if (it != byLanguage.end()) return it->second;
  }
  // begin() is the smallest key in byte order: with only "korean" and "german" present, a request
  // for "french" gets the German text.
  return byLanguage.empty() ? std::string() : byLanguage.begin()->second;
}

Records Records::Parse(std::string_view text, std::string_view source) {
  // The last argument turns the library's exceptions off, so bad JSON comes back as a discarded
  // value and can be reported as a RecordsError.
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) throw RecordsError(std::string(source) + ": not valid JSON");
  ObjectReader top(root, "", source);
  Records rec;
  if (top.Find("popup_period")) rec.popupPeriodHours = top.Int("popup_period", 0, 24 * 365);
  // InitResponseJson sends the same spelling. "review_period" in the file would fail as an unknown
  // key.
  if (top.Find("review_preiod")) rec.reviewPeriod = top.Int("review_preiod", 0);

  if (const Json* s = top.Find("status_info")) {
    ObjectReader r(*s, "status_info", source);
    if (auto v = r.OptionalInt("use_banner")) rec.status.useBanner = *v;
    if (auto v = r.OptionalInt("use_interstitial")) rec.status.useInterstitial = *v;
    if (auto v = r.OptionalInt("active")) rec.status.active = *v;
    rec.status.version = r.OptionalString("version");
    rec.status.versionCode = r.OptionalInt("version_code", 0);
    r.Done();
  }
  if (const Json* y = top.Find("youtube_info")) {
    ObjectReader r(*y, "youtube_info", source);
    VideoChannelRecord v;
    // Link throws when its key is missing, so the optional key is tested first; the image has no
    // such test and is required.
    if (r.Find("link")) v.link = Link(r, "link");
    v.image = Image(r, "image");
    r.Done();
    rec.videoChannel = v;
  }
  if (const Json* m = top.Find("more_info")) {
    ObjectReader r(*m, "more_info", source);
    MoreAppsRecord v;
    v.viewOrder = r.Int("view_order");
    v.package = Package(r, "package");
    if (auto id = r.OptionalString("apple_id")) v.appleId = *id;
    v.image = Image(r, "image");
    r.Done();
    rec.moreApps = v;
  }
  rec.events = List<AffiliateRecord>(top, "event_info", [](ObjectReader& r) {
    AffiliateRecord e;
    e.tblKey = r.String("tbl_key");
    if (e.tblKey.empty() || !IsPackageName(e.tblKey))
      r.Fail(r.At("tbl_key"), "expected a plain key (A-Z a-z 0-9 . _ -)");
    e.eventName = r.String("event_name");
    if (e.eventName.empty()) r.Fail(r.At("event_name"), "empty");
    e.intervalMs = r.Int64("interval", 0, INT64_MAX);
    e.eventLink = Link(r, "event_link");
    e.image = Image(r, "image");
    e.buttonText = Localized(r, "btn_text");
    e.fixDate = r.Int64("fix_date", INT64_MIN, INT64_MAX);
    return e;
  });
  rec.promotions = List<PromotedAppRecord>(top, "popup_list", [](ObjectReader& r) {
    PromotedAppRecord p;
    p.viewOrder = r.Int("view_order");
    p.package = Package(r, "package");
    if (auto id = r.OptionalString("apple_id")) p.appleId = *id;
    p.title = Localized(r, "img_text");
    p.image = Image(r, "image");
    p.fixDate = r.Int64("fix_date", INT64_MIN, INT64_MAX);
    return p;
  });
  rec.listedApps = List<ListedAppRecord>(top, "more_apps", [](ObjectReader& r) {
    ListedAppRecord a;
    a.package = Package(r, "package_name");
    a.name = r.String("name");
    a.image = Image(r, "image");
    return a;
  });
  top.Done();

  // insert reports false for a key already in the set, so the first repeat stops the load. Only
  // events are checked; packages may repeat in the other lists.
  std::set<std::string> keys;
  for (const auto& e : rec.events)
    if (!keys.insert(e.tblKey).second)
      throw RecordsError(std::string(source) + ": event_info: tbl_key \"" + e.tblKey + "\" used twice");
  return rec;
}

Records Records::Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RecordsError(path.string() + ": cannot open");
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file gets this far and is then refused by Parse as invalid JSON.
  return Parse(text.str(), path.string());
}

std::vector<std::string> Records::ImageNames() const {
  std::set<std::string> names;
  if (videoChannel) names.insert(videoChannel->image);
  if (moreApps) names.insert(moreApps->image);
  for (const auto& e : events) names.insert(e.image);
  for (const auto& p : promotions) names.insert(p.image);
  for (const auto& a : listedApps) names.insert(a.image);
  return {names.begin(), names.end()};
}

}  // namespace nautilo::devserver
