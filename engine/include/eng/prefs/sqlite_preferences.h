#pragma once
// The real preference store: one SQLite file, one row per key
// (key, type, value), WAL journal, each write committed before it returns.
// Opening never fails outward: a corrupt or unreadable file is renamed to
// "<file>.corrupt-<n>" (kept for inspection, never deleted) and a fresh store
// takes its place, with an error in the log; if no file can be used at all
// the store runs from memory for this run and says so in the log. The same
// recovery happens when a write later meets a corrupt file; values known to
// this run are written into the fresh store.
// Main thread only. One instance per file.
#include <filesystem>
#include <memory>

#include "eng/prefs/prefs.h"

namespace eng {

class SqlitePreferences final : public Preferences {
public:
  // Creates missing parent folders and the file as needed.
  explicit SqlitePreferences(std::filesystem::path file);
  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  const std::filesystem::path& file() const;
  // False when writes go to memory only (no usable file).
  bool persistent() const;

  std::optional<PrefValue> Lookup(std::string_view key) const override;
  bool Store(std::string_view key, PrefValue value) override;
  bool Erase(std::string_view key) override;
  bool EraseAll() override;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
