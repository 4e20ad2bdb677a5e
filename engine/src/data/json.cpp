/*
 * Parses JSON and words the messages about bad input. Parse and ParseFile return a failure as text
 * in the result, while ParseOrThrow and LoadFileOrThrow raise ResourceError. As values are read,
 * SourceScope and KeyScope objects record the current source and the path of keys, from which Warn
 * builds its message. The scopes must end in the reverse order of their creation, as local
 * variables do.
 */
#include "eng/data/json.h"

#include <string>

#include "data/file_text.h"
#include "eng/core/error.h"
#include "eng/core/log.h"

namespace eng::json {
namespace {

thread_local std::string t_source;
// Holds one part for each open KeyScope, outermost first. It is kept per thread, like the source
// name, so that loads on different threads do not mix their paths.
thread_local std::vector<std::string> t_path;

// nlohmann's messages start with "[json.exception.parse_error.101] "; the id
// means nothing to whoever fixes the file.
std::string WithoutExceptionId(const char* what) {
  std::string_view s(what);
  if (!s.empty() && s.front() == '[') {
    auto close = s.find("] ");
    if (close != std::string_view::npos) s.remove_prefix(close + 2);
  }
  return std::string(s);
}

std::string PathText() {
  std::string out;
  for (const auto& part : t_path) {
    // Keys are joined by dots but an index is not: "items", "[2]" and "id" give items[2].id. The
    // test for an empty key comes first because front() on an empty string is undefined.
    if (!out.empty() && (part.empty() || part.front() != '[')) out += '.';
    out += part;
  }
  return out;
}

}  // namespace

ParseResult Parse(std::string_view text, std::string_view source) {
  ParseResult result;
  try {
    result.value = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    result.value = nullptr;
    result.error = std::string(source) + ": malformed JSON: " + WithoutExceptionId(e.what());
  }
  return result;
}

ParseResult ParseFile(const std::filesystem::path& path) {
  std::string text, error;
  if (!data_detail::ReadFileText(path, text, error)) {
    ParseResult result;
    result.error = path.string() + ": " + error;
    return result;
  }
  return Parse(text, path.string());
}

Json ParseOrThrow(std::string_view text, std::string_view source) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    throw ResourceError(std::string(source), "malformed JSON: " + WithoutExceptionId(e.what()));
  }
}

Json LoadFileOrThrow(const std::filesystem::path& path) {
  std::string text, error;
  if (!data_detail::ReadFileText(path, text, error)) throw ResourceError(path.string(), error);
  return ParseOrThrow(text, path.string());
}

// Keeps the outer name and gives it back in the destructor, so a file loaded while another is
// being read gets its own name in warnings.
SourceScope::SourceScope(std::string_view source) : previous_(std::move(t_source)) { t_source = std::string(source); }

SourceScope::~SourceScope() { t_source = std::move(previous_); }

namespace detail {

// With source a.json and path x.y the text reads: a.json: "x.y": problem; the default is kept.
void Warn(std::string_view problem) {
  std::string message = t_source.empty() ? std::string("JSON") : t_source;
  message += ": \"";
  message += PathText();
  message += "\": ";
  message += problem;
  message += "; the default is kept";
  Log::Warning(message);
}

const char* Describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a fractional number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::binary:
      return "binary data";
    case Json::value_t::discarded:
      return "a discarded value";
  }
  return "an unknown value";
}

// A null value is treated like a missing key, and so is any lookup in something other than an
// object. The pointer leads into obj, so it must not outlive it.
const Json* Member(const Json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return nullptr;
  return &*it;
}

KeyScope::KeyScope(std::string_view key) { t_path.emplace_back(key); }
KeyScope::KeyScope(std::size_t index) { t_path.push_back("[" + std::to_string(index) + "]"); }
KeyScope::~KeyScope() { t_path.pop_back(); }

}  // namespace detail
}  // namespace eng::json
