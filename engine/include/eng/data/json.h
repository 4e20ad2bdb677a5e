#pragma once
// JSON helpers over nlohmann-json for loaders that turn text into plain
// structs (server records, asset files, the build settings).
//
// Reading rules, the same for every loader:
//   - a field is found by its exact key; keys the struct does not read are ignored;
//   - an absent key, or a null value, leaves the field at its default;
//   - a value of the wrong type or out of range leaves the default and logs a
//     warning that names the key path ("parts.body", "items[2].name") and,
//     inside a SourceScope, the document;
//   - an array with one bad element leaves the whole field at its default.
// Parsing never lets a parser exception escape: Parse/ParseFile give a result
// carrying an error that names the source; the *OrThrow forms throw
// eng::ResourceError for loaders that run inside a failure-containment boundary.
//
// Not a schema validator, not a writer. The warning context (SourceScope and
// the key path) is per thread.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::json {

using Json = nlohmann::json;

// A parsed document, or the reason it could not be parsed.
struct ParseResult {
  Json value;
  std::string error;  // empty on success; names the source and the place otherwise
  bool ok() const { return error.empty(); }
  explicit operator bool() const { return ok(); }
};

// `source` names the text in the error (a file path, "server init response").
ParseResult Parse(std::string_view text, std::string_view source);
ParseResult ParseFile(const std::filesystem::path& path);
// Throw ResourceError (path = source) instead of returning an error.
Json ParseOrThrow(std::string_view text, std::string_view source);
Json LoadFileOrThrow(const std::filesystem::path& path);

// Names the document that Read warnings come from while the scope lives.
// Scopes nest; the innermost wins.
class SourceScope {
public:
  explicit SourceScope(std::string_view source);
  ~SourceScope();
  SourceScope(const SourceScope&) = delete;
  SourceScope& operator=(const SourceScope&) = delete;
private:
  std::string previous_;
};

namespace detail {

// Logs "<source>: "<path>": <problem>; the default is kept" as a warning.
void Warn(std::string_view problem);
// "a string", "an integer", ... for messages.
const char* Describe(const Json& value);
// The member `key` of `obj`, or nullptr when `obj` is not an object, has no
// such member, or holds null there.
const Json* Member(const Json& obj, std::string_view key);

// Extends the key path that warnings name, for the lifetime of the scope.
class KeyScope {
public:
  explicit KeyScope(std::string_view key);
  explicit KeyScope(std::size_t index);
  ~KeyScope();
  KeyScope(const KeyScope&) = delete;
  KeyScope& operator=(const KeyScope&) = delete;
};

template <class T>
concept HasReadJson = requires(const Json& j, T& t) {
  ReadJson(j, t);
};

// Conv<T>::From(value, out): assigns `out` and returns true, or warns and
// returns false leaving `out` untouched.
template <class T> struct Conv;

template <> struct Conv<bool> {
  static bool From(const Json& v, bool& out) {
    if (!v.is_boolean()) {
      Warn(std::string("expected a boolean, found ") + Describe(v));
      return false;
    }
    out = v.get<bool>();
    return true;
  }
};

template <std::integral T>
requires(!std::same_as<T, bool>) struct Conv<T> {
  static bool From(const Json& v, T& out) {
    if (v.is_number_unsigned()) {
      auto u = v.get<std::uint64_t>();
      if (!std::in_range<T>(u)) return OutOfRange(v);
      out = static_cast<T>(u);
      return true;
    }
    if (v.is_number_integer()) {
      auto i = v.get<std::int64_t>();
      if (!std::in_range<T>(i)) return OutOfRange(v);
      out = static_cast<T>(i);
      return true;
    }
    Warn(std::string("expected an integer, found ") + Describe(v));
    return false;
  }
  static bool OutOfRange(const Json& v) {
    Warn("the integer " + v.dump() + " is out of range");
    return false;
  }
};

template <std::floating_point T> struct Conv<T> {
  static bool From(const Json& v, T& out) {
    if (!v.is_number()) {
      Warn(std::string("expected a number, found ") + Describe(v));
      return false;
    }
    double d = v.get<double>();
    if (d > static_cast<double>(std::numeric_limits<T>::max()) ||
        d < -static_cast<double>(std::numeric_limits<T>::max())) {
      Warn("the number " + v.dump() + " is out of range");
      return false;
    }
    out = static_cast<T>(d);
    return true;
  }
};

template <> struct Conv<std::string> {
  static bool From(const Json& v, std::string& out) {
    if (!v.is_string()) {
      Warn(std::string("expected a string, found ") + Describe(v));
      return false;
    }
    out = v.get_ref<const std::string&>();
    return true;
  }
};

template <class U> struct Conv<std::vector<U>> {
  static bool From(const Json& v, std::vector<U>& out) {
    if (!v.is_array()) {
      Warn(std::string("expected an array, found ") + Describe(v));
      return false;
    }
    std::vector<U> items;
    items.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      KeyScope scope(i);
      U item{};
      if (!Conv<U>::From(v[i], item)) return false;
      items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
  }
};

template <class U> struct Conv<std::map<std::string, U, std::less<>>> {
  static bool From(const Json& v, std::map<std::string, U, std::less<>>& out) { return Fill(v, out); }
  template <class M> static bool Fill(const Json& v, M& out) {
    if (!v.is_object()) {
      Warn(std::string("expected an object, found ") + Describe(v));
      return false;
    }
    M items;
    for (auto it = v.begin(); it != v.end(); ++it) {
      KeyScope scope(it.key());
      U item{};
      if (!Conv<U>::From(it.value(), item)) return false;
      items.emplace(it.key(), std::move(item));
    }
    out = std::move(items);
    return true;
  }
};

template <class U> struct Conv<std::map<std::string, U>> {
  static bool From(const Json& v, std::map<std::string, U>& out) {
    return Conv<std::map<std::string, U, std::less<>>>::Fill(v, out);
  }
};

// A struct with a `void ReadJson(const eng::json::Json&, T&)` found by
// argument-dependent lookup (declare it next to the struct).
template <class T>
requires HasReadJson<T>
struct Conv<T> {
  static bool From(const Json& v, T& out) {
    if (!v.is_object()) {
      Warn(std::string("expected an object, found ") + Describe(v));
      return false;
    }
    ReadJson(v, out);
    return true;
  }
};

}  // namespace detail

// Reads obj[key] into `field` by the rules above. Supports bool, integers,
// float, double, std::string, std::vector and std::map<std::string, ...> of
// those, and structs with an ADL `ReadJson`. Returns true when `field` was set.
template <class T> bool Read(const Json& obj, std::string_view key, T& field) {
  const Json* v = detail::Member(obj, key);
  if (!v) return false;
  detail::KeyScope scope(key);
  return detail::Conv<T>::From(*v, field);
}

// Reads the object obj[key] into the struct `field` with `reader(object, field)`.
// Fields the reader leaves alone keep their defaults. Warnings inside the
// reader name the nested path ("key.inner").
template <class T, class Reader>
requires std::invocable<Reader&, const Json&, T&>
bool Read(const Json& obj, std::string_view key, T& field, Reader&& reader) {
  const Json* v = detail::Member(obj, key);
  if (!v) return false;
  detail::KeyScope scope(key);
  if (!v->is_object()) {
    detail::Warn(std::string("expected an object, found ") + detail::Describe(*v));
    return false;
  }
  reader(*v, field);
  return true;
}

// Reads the array of objects obj[key], each element into a value-initialised
// T through `reader(object, element)`.
template <class T, class Reader>
requires std::invocable<Reader&, const Json&, T&>
bool ReadEach(const Json& obj, std::string_view key, std::vector<T>& field, Reader&& reader) {
  const Json* v = detail::Member(obj, key);
  if (!v) return false;
  detail::KeyScope scope(key);
  if (!v->is_array()) {
    detail::Warn(std::string("expected an array, found ") + detail::Describe(*v));
    return false;
  }
  std::vector<T> items;
  items.reserve(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    detail::KeyScope element(i);
    const Json& e = (*v)[i];
    if (!e.is_object()) {
      detail::Warn(std::string("expected an object, found ") + detail::Describe(e));
      return false;
    }
    T item{};
    reader(e, item);
    items.push_back(std::move(item));
  }
  field = std::move(items);
  return true;
}

}  // namespace eng::json
