#pragma once
// Config: the app's config file (one JSON object), read once at start-up and
// offered as typed lookups by key, with the default given by the caller. The
// engine knows none of the keys: whoever reads a setting names its key and
// its default (the game reads its build settings this way).
//
// Reading rules, those of eng::json: an absent key or a null value gives the
// default; a value of the wrong type, or out of the type's range, gives the
// default and logs a warning naming the file and the key; keys nobody reads
// are ignored. A file that is missing, unreadable, malformed or not an object
// gives an empty Config and logs one error naming it.
//
// Immutable once made; copies share the parsed document. Main thread: the app
// installs the run's config at start-up and everyone reads Current().
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

namespace json {
struct ParseResult;
}

class Config {
public:
  // No keys: every lookup gives its default.
  Config();
  // `source` names the text in messages (a file path, "inline").
  static Config FromText(std::string_view text, std::string_view source);
  static Config Load(const std::filesystem::path& path);

  // Where the values came from ("" for an empty config).
  const std::string& source() const { return source_; }
  // Whether the key holds a value (not null).
  bool Has(std::string_view key) const;

  // Sets `value` from the key and returns true, or leaves it (with a warning
  // when the key holds something else) and returns false.
  bool Read(std::string_view key, std::string& value) const;
  bool Read(std::string_view key, bool& value) const;
  bool Read(std::string_view key, int& value) const;
  bool Read(std::string_view key, std::int64_t& value) const;
  bool Read(std::string_view key, double& value) const;

  // The key's value, or `fallback`.
  template <class T> T Get(std::string_view key, T fallback) const {
    Read(key, fallback);
    return fallback;
  }
  std::string Get(std::string_view key, const char* fallback) const { return Get<std::string>(key, fallback); }

  // Logs a warning about the key's value in the form of the type warnings,
  // for checks of the caller's own ("expected an http:// address ...").
  void Warn(std::string_view key, std::string_view problem) const;

  // The config of this run: empty until the app installs the one it read.
  static const Config& Current();
  static void Install(Config config);

private:
  struct Document;
  static Config FromParsed(json::ParseResult parsed, std::string source);
  std::shared_ptr<const Document> doc_;
  std::string source_;
};

}  // namespace eng
