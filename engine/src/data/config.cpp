/*
 * Offers typed lookups by key in a JSON object that does not change after loading. Text and files
 * are parsed and handed to FromParsed, which logs an error and returns an empty Config if parsing
 * failed or the top value is not an object. On an empty Config each Read returns false and leaves
 * the caller's value alone, so its default stands. Install replaces the process-wide Config that
 * Current() returns.
 */
#include "eng/data/config.h"

#include "eng/core/log.h"
#include "eng/data/json.h"

namespace eng {

struct Config::Document {
  json::Json object;
};

namespace {

Config& Installed() {
  static Config config;
  return config;
}

// A null object stands for a Config without a document. The scope makes warnings raised during the
// read name the source.
template <class T> bool ReadValue(const json::Json* object, const std::string& source, std::string_view key, T& value) {
  if (!object) return false;
  json::SourceScope scope(source);
  return json::Read(*object, key, value);
}

}  // namespace

Config::Config() = default;

Config Config::FromParsed(json::ParseResult parsed, std::string source) {
  Config config;
  if (!parsed) {
    Log::Error("config: " + parsed.error + "; using the defaults");
    return config;
  }
  if (!parsed.value.is_object()) {
    Log::Error("config: " + source + ": expected a JSON object, found " + json::detail::Describe(parsed.value) +
               "; using the defaults");
    return config;
  }
  // Copies of a Config share this one document, which is const so that none can change it for the
  // others.
  config.doc_ = std::make_shared<const Document>(Document{std::move(parsed.value)});
  config.source_ = std::move(source);
  return config;
}

Config Config::FromText(std::string_view text, std::string_view source) {
  return FromParsed(json::Parse(text, source), std::string(source));
}

Config Config::Load(const std::filesystem::path& path) { return FromParsed(json::ParseFile(path), path.string()); }

// A key whose value is null counts as absent, because Member returns nullptr for it.
bool Config::Has(std::string_view key) const { return doc_ && json::detail::Member(doc_->object, key) != nullptr; }

bool Config::Read(std::string_view key, std::string& value) const {
  return ReadValue(doc_ ? &doc_->object : nullptr, source_, key, value);
}
bool Config::Read(std::string_view key, bool& value) const {
  return ReadValue(doc_ ? &doc_->object : nullptr, source_, key, value);
}
bool Config::Read(std::string_view key, int& value) const {
  return ReadValue(doc_ ? &doc_->object : nullptr, source_, key, value);
}
bool Config::Read(std::string_view key, std::int64_t& value) const {
  return ReadValue(doc_ ? &doc_->object : nullptr, source_, key, value);
}
bool Config::Read(std::string_view key, double& value) const {
  return ReadValue(doc_ ? &doc_->object : nullptr, source_, key, value);
}

// Lets a caller report a value it finds unsuitable in the same form as the reader's own warnings.
void Config::Warn(std::string_view key, std::string_view problem) const {
  json::SourceScope scope(source_);
  json::detail::KeyScope path(key);
  json::detail::Warn(problem);
}

const Config& Config::Current() { return Installed(); }

void Config::Install(Config config) { Installed() = std::move(config); }

}  // namespace eng
