#pragma once
// The real preference store: one SQLite file, one row per key
// (key, type, value), WAL journal, each write committed before it returns.
// Opening never fails outward. Only a file that SQLite read and found corrupt
// is renamed to "<file>.corrupt-<n>" (kept for inspection, never deleted) and
// replaced by a fresh store, with an error in the log. A file that cannot be
// opened or written (permissions, read-only, locked, an I/O error) is an
// intact store we may not use now: it is left untouched, the store runs from
// memory for this run (seeded with what could be read) and the log says why.
// The same replacement happens when a write later meets a corrupt file;
// values known to this run are written into the fresh store.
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

  std::optional<PrefValue> Get(std::string_view key) const override;
  bool Set(std::string_view key, PrefValue value) override;
  bool DeleteKey(std::string_view key) override;
  bool DeleteAll() override;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
