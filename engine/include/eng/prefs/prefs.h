#pragma once
// Preferences: a small persistent store of typed values (int, float, string)
// by key, used by game code like a static key-value store (Prefs::GetInt...).
// Every write is committed at once; there is no Save step to forget.
// Reading a key as another type than it was written with gives the fallback,
// never an error. Not a database: a handful of settings and pacing stamps.
// `Preferences` is the interface; SqlitePreferences (the real store) and
// MemoryPreferences (tests, and the stand-in when none is installed)
// implement it. Main thread only.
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
  virtual std::optional<PrefValue> Lookup(std::string_view key) const = 0;
  // Writes and commits. False when the value could not be stored durably;
  // it is still visible to this run, and the failure has been logged.
  virtual bool Store(std::string_view key, PrefValue value) = 0;
  // Removes the key (absent is fine). False only when the removal could not
  // be committed.
  virtual bool Erase(std::string_view key) = 0;
  virtual bool EraseAll() = 0;

  bool SetInt(std::string_view key, int value) { return Store(key, value); }
  bool SetFloat(std::string_view key, float value) { return Store(key, value); }
  bool SetString(std::string_view key, std::string_view value) { return Store(key, std::string(value)); }
  // The value, or `fallback` when the key is absent or holds another type.
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  bool HasKey(std::string_view key) const { return Lookup(key).has_value(); }
  bool DeleteKey(std::string_view key) { return Erase(key); }
  bool DeleteAll() { return EraseAll(); }
};

// The process-wide store. The app installs the real one at start-up; until
// then (and in tests that install nothing) a memory store stands in, with a
// warning, so nothing crashes and nothing persists.
class Prefs {
public:
  static Preferences& Get();
  // Replaces the store and returns the previous one (null if none was
  // installed). Installing null empties the slot: the next use puts a memory
  // stand-in there, with the warning.
  static std::unique_ptr<Preferences> Install(std::unique_ptr<Preferences> store);

  static bool SetInt(std::string_view key, int value) { return Get().SetInt(key, value); }
  static bool SetFloat(std::string_view key, float value) { return Get().SetFloat(key, value); }
  static bool SetString(std::string_view key, std::string_view value) { return Get().SetString(key, value); }
  static int GetInt(std::string_view key, int fallback = 0) { return Get().GetInt(key, fallback); }
  static float GetFloat(std::string_view key, float fallback = 0.0f) { return Get().GetFloat(key, fallback); }
  static std::string GetString(std::string_view key, std::string_view fallback = {}) {
    return Get().GetString(key, fallback);
  }
  static bool HasKey(std::string_view key) { return Get().HasKey(key); }
  static bool DeleteKey(std::string_view key) { return Get().DeleteKey(key); }
  static bool DeleteAll() { return Get().DeleteAll(); }
};

}  // namespace eng
