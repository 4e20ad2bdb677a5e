/*
 * Keeps preferences in a map inside the object, so values last only as long as it does; writes and
 * deletes report success even when the key was absent.
 */
#include "eng/prefs/memory_preferences.h"

namespace eng {

std::optional<PrefValue> MemoryPreferences::Get(std::string_view key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

bool MemoryPreferences::Set(std::string_view key, PrefValue value) {
  auto it = entries_.find(key);
  // The key is copied into a string only for a new entry.
  if (it == entries_.end()) entries_.emplace(std::string(key), std::move(value));
  else it->second = std::move(value);
  return true;
}

bool MemoryPreferences::DeleteKey(std::string_view key) {
  auto it = entries_.find(key);
  if (it != entries_.end()) entries_.erase(it);
  return true;
}

bool MemoryPreferences::DeleteAll() {
  entries_.clear();
  return true;
}

}  // namespace eng
