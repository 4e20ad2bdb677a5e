#pragma once
// Preferences: a small persistent store of typed values (int, float, string)
// by key. Game code reaches the process-wide store through
// Preferences::Current() (Preferences::Current().GetInt(...)).
// Every write is committed at once; there is no Save step to forget.
// Reading a key as another type than it was written with gives the fallback,
// never an error. Not a database: a handful of settings and pacing stamps.
// `Preferences` is the interface; SqlitePreferences (the real store) and
// MemoryPreferences (tests, and the stand-in when none is installed)
// implement its four untyped operations. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

using PrefValue = std::variant<int, float, std::string>;

class Preferences {
public:
  virtual ~Preferences() = default;

  // The stored value, whatever its type; nullopt when absent.
  virtual std::optional<PrefValue> Get(std::string_view key) const = 0;
  // Writes and commits. False when the value could not be stored durably;
  // it is still visible to this run, and the failure has been logged.
  virtual bool Set(std::string_view key, PrefValue value) = 0;
  // Removes the key (absent is fine). False only when the removal could not
  // be committed.
  virtual bool DeleteKey(std::string_view key) = 0;
  virtual bool DeleteAll() = 0;

  bool SetInt(std::string_view key, int value) { return Set(key, value); }
  bool SetFloat(std::string_view key, float value) { return Set(key, value); }
  bool SetString(std::string_view key, std::string_view value) { return Set(key, std::string(value)); }
  // The value, or `fallback` when the key is absent or holds another type.
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  bool HasKey(std::string_view key) const { return Get(key).has_value(); }

  // The process-wide store. The app installs the real one at start-up; until
  // then (and in tests that install nothing) a memory store stands in, with a
  // warning, so nothing crashes and nothing persists.
  static Preferences& Current();
  // Replaces the process-wide store and returns the previous one (null if
  // none was installed). Installing null empties the slot: the next use puts
  // a memory stand-in there, with the warning.
  static std::unique_ptr<Preferences> Install(std::unique_ptr<Preferences> store);
};

}  // namespace eng
