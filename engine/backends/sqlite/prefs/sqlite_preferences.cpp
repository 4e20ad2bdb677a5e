#include "eng/prefs/sqlite_preferences.h"

#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <system_error>
#include <utility>

#include "eng/core/log.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

// Durability: WAL with synchronous=FULL. In WAL mode a commit has been
// written to the -wal file before sqlite3_step returns, so even NORMAL
// survives the process being killed (kill -9, a crash, Android killing the
// app in the background). FULL also fsyncs the WAL on every commit, so a
// write that returned survives power loss or an OS crash too; a phone that
// runs flat right after the parent accepted the terms must not ask again.
// The cost is one fsync per write, and the game writes a handful of keys.
constexpr const char* kSetup[] = {
    "PRAGMA journal_mode=WAL",
    "PRAGMA synchronous=FULL",
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID",
};
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

constexpr const char* kInt = "int";
constexpr const char* kFloat = "float";
constexpr const char* kString = "string";

bool IsCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Owns one prepared statement; resets it after every use so that no read
// transaction stays open between calls.
class Statement {
public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { Finalize(); }

  int Prepare(sqlite3* db, const char* sql) {
    Finalize();
    return sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  void Finalize() {
    if (stmt_) sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }

  void BindText(int index, std::string_view text) {
    sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  void BindValue(int index, const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) sqlite3_bind_int(stmt_, index, *i);
    else if (const float* f = std::get_if<float>(&value)) sqlite3_bind_double(stmt_, index, static_cast<double>(*f));
    else BindText(index, std::get<std::string>(value));
  }
  // Steps to the end; returns SQLITE_DONE or the error.
  int Run() {
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {}
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return rc;
  }

private:
  sqlite3_stmt* stmt_ = nullptr;
};

const char* TypeName(const PrefValue& v) {
  if (std::holds_alternative<int>(v)) return kInt;
  if (std::holds_alternative<float>(v)) return kFloat;
  return kString;
}

std::string ColumnText(sqlite3_stmt* s, int column) {
  const unsigned char* text = sqlite3_column_text(s, column);
  int bytes = sqlite3_column_bytes(s, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes)) : std::string();
}

// Decodes one row; false for a row this store did not write (wrong storage
// class for its type, an int out of range, an unknown type).
bool DecodeRow(sqlite3_stmt* s, std::string& key, PrefValue& value) {
  key = ColumnText(s, 0);
  std::string type = ColumnText(s, 1);
  int storage = sqlite3_column_type(s, 2);
  if (type == kInt && storage == SQLITE_INTEGER) {
    sqlite3_int64 i = sqlite3_column_int64(s, 2);
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    value = static_cast<int>(i);
    return true;
  }
  if (type == kFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
    value = static_cast<float>(sqlite3_column_double(s, 2));
    return true;
  }
  // SQLite stores a NaN as NULL.
  if (type == kFloat && storage == SQLITE_NULL) {
    value = std::numeric_limits<float>::quiet_NaN();
    return true;
  }
  if (type == kString && storage == SQLITE_TEXT) {
    value = ColumnText(s, 2);
    return true;
  }
  return false;
}

}  // namespace

struct SqlitePreferences::Impl {
  // Corrupt: SQLite read the file and found it bad; only then is it moved
  // aside. Refused: it could not be opened, read or written (permissions, a
  // read-only file or folder, a lock, an I/O error, a full disk): an intact
  // store must not be thrown away for that, so it is left as it is.
  enum class Open { Ok, Corrupt, Refused };

  fs::path file;
  sqlite3* db = nullptr;
  Statement upsert, erase, eraseAll;
  std::map<std::string, PrefValue, std::less<>> values;

  std::string Where() const { return "preferences " + file.string(); }
  // SQLite's text, and the system's reason when there is one ("unable to
  // open database file" alone does not say that permission was refused).
  std::string Message(int rc) const {
    std::string text = db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
    int primary = rc & 0xff;
    if (db && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR))
      if (int sys = sqlite3_system_errno(db); sys != 0)
        text += ": " + std::error_code(sys, std::generic_category()).message();
    return text;
  }

  void Close() {
    upsert.Finalize();
    erase.Finalize();
    eraseAll.Finalize();
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  // Runs one statement that may return rows (pragmas); `first` gets the first
  // column of the first row.
  int Exec(const char* sql, std::string* first = nullptr) {
    Statement s;
    int rc = s.Prepare(db, sql);
    if (rc != SQLITE_OK) return rc;
    bool seen = false;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
      if (first && !seen) *first = ColumnText(s.get(), 0);
      seen = true;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // Closes the connection after a failed step of opening.
  Open Fail(int rc, std::string& reason) {
    reason = Message(rc);
    Close();
    return IsCorruption(rc) ? Open::Corrupt : Open::Refused;
  }

  Open TryOpen(std::string& reason) {
    // This SQLite reads names starting with "file:" as URIs with options
    // (mode=memory, vfs=...); an absolute path never starts that way.
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    if (ec) absolute = file;
    // SQLite takes an empty file for a new database without a word; the
    // values that were in it are gone by then, and that deserves a line.
    if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec)
      Log::Warning(Where() +
                   ": the file is empty (0 bytes), so it holds no saved values; "
                   "SQLite starts it as a new store");
    int rc = sqlite3_open_v2(absolute.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, reason);
    // A connection to a bad file must close without touching it: the last
    // close normally checkpoints and deletes the -wal, which would destroy
    // what is about to be moved aside. Switched back on once the file is good.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 1000);
    // The file is outside the program; keep its schema from reaching
    // anything but plain table reads.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

    std::string check;
    rc = Exec("PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return Fail(rc, reason);
    if (check != "ok") {
      reason = "integrity check failed: " + check;
      Close();
      return Open::Corrupt;
    }
    // SQLite falls back to read-only when the file may be read but not
    // written. Read what is there and leave the file alone; checked before
    // the setup, which would try to write.
    if (sqlite3_db_readonly(db, "main") == 1) {
      reason = "the file is read-only";
      Load();
      Close();
      return Open::Refused;
    }
    for (std::size_t i = 0; i < std::size(kSetup); ++i) {
      std::string answer;
      rc = Exec(kSetup[i], &answer);
      if (rc != SQLITE_OK) return Fail(rc, reason);
      if (i == 0 && answer != "wal")
        Log::Warning(Where() + ": the file system refused the WAL journal (got \"" + answer +
                     "\"); writes are still atomic");
    }
    rc = Load();
    if (rc != SQLITE_OK) return Fail(rc, reason);
    if ((rc = upsert.Prepare(db, kUpsert)) != SQLITE_OK || (rc = erase.Prepare(db, kDelete)) != SQLITE_OK ||
        (rc = eraseAll.Prepare(db, kDeleteAll)) != SQLITE_OK)
      return Fail(rc, reason);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Open::Ok;
  }

  // Adds the file's rows to `values`; a value already known to this run wins
  // (after a recovery the run's values are the newer ones).
  int Load() {
    Statement s;
    int rc = s.Prepare(db, kSelectAll);
    if (rc != SQLITE_OK) return rc;
    std::string key;
    PrefValue value;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
      if (DecodeRow(s.get(), key, value)) values.emplace(key, std::move(value));
      else Log::Warning(Where() + ": skipped the row of key \"" + key + "\", which this store did not write");
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // Renames the file (and its -wal/-shm companions, which would otherwise be
  // replayed into the fresh file) to "<file>.corrupt-<n>".
  bool MoveAside(std::string& movedTo) {
    std::error_code ec;
    fs::path target;
    for (int n = 1; n < 100000; ++n) {
      target = file;
      target += ".corrupt-" + std::to_string(n);
      if (!fs::exists(fs::symlink_status(target, ec))) break;
      target.clear();
    }
    if (target.empty()) return false;
    if (fs::exists(fs::symlink_status(file, ec))) {
      fs::rename(file, target, ec);
      if (ec) return false;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      fs::path from = file, to = target;
      from += suffix;
      to += suffix;
      if (!fs::exists(fs::symlink_status(from, ec))) continue;
      fs::rename(from, to, ec);
      if (ec) return false;
    }
    movedTo = target.string();
    return true;
  }

  // Writes every value of this run into the (fresh) file in one transaction.
  int WriteAll() {
    int rc = Exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    for (const auto& [key, value] : values) {
      upsert.BindText(1, key);
      upsert.BindText(2, TypeName(value));
      upsert.BindValue(3, value);
      rc = upsert.Run();
      if (rc != SQLITE_DONE) {
        Exec("ROLLBACK");
        return rc;
      }
    }
    return Exec("COMMIT");
  }

  void MemoryOnly(const std::string& why) {
    Close();
    Log::Error(Where() + ": " + why + "; preferences are kept in memory for this run only");
  }

  // Replaces an unusable file by a fresh one holding the values of this run.
  void Replace(const std::string& reason) {
    if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Close();
    std::string movedTo;
    if (!MoveAside(movedTo)) {
      MemoryOnly(reason + ", and it could not be moved aside");
      return;
    }
    Log::Error(Where() + ": " + reason + "; moved it to " + movedTo + " and started a fresh store");
    std::string again;
    if (TryOpen(again) != Open::Ok) {
      MemoryOnly("the fresh store could not be opened either (" + again + ")");
      return;
    }
    if (!values.empty()) {
      int rc = WriteAll();
      if (rc != SQLITE_OK) MemoryOnly("the fresh store could not be written (" + Message(rc) + ")");
    }
  }

  void OpenOrRecover() {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
      MemoryOnly("cannot create its folder (" + ec.message() + ")");
      return;
    }
    std::string reason;
    switch (TryOpen(reason)) {
      case Open::Ok:
        return;
      case Open::Refused:
        if (!fs::exists(fs::symlink_status(file, ec))) MemoryOnly("cannot be created (" + reason + ")");
        else MemoryOnly("cannot be opened or written (" + reason + "); the file is left untouched");
        return;
      case Open::Corrupt:
        Replace("the file is corrupt (" + reason + ")");
        return;
    }
  }

  // Runs one write statement; a corrupt file met here is replaced (the run's
  // values, already updated by the caller, go into the fresh file).
  bool Commit(Statement& s, const char* what) {
    int rc = s.Run();
    if (rc == SQLITE_DONE) return true;
    if (IsCorruption(rc)) {
      Replace("the file turned out corrupt during " + std::string(what) + " (" + Message(rc) + ")");
      return db != nullptr;
    }
    Log::Error(Where() + ": " + what + " failed (" + Message(rc) + "); the value is kept for this run only");
    return false;
  }
};

SqlitePreferences::SqlitePreferences(fs::path file) : impl_(std::make_unique<Impl>()) {
  impl_->file = std::move(file);
  impl_->OpenOrRecover();
}

SqlitePreferences::~SqlitePreferences() { impl_->Close(); }

const fs::path& SqlitePreferences::file() const { return impl_->file; }

bool SqlitePreferences::persistent() const { return impl_->db != nullptr; }

std::optional<PrefValue> SqlitePreferences::Get(std::string_view key) const {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return std::nullopt;
  return it->second;
}

bool SqlitePreferences::Set(std::string_view key, PrefValue value) {
  Impl& m = *impl_;
  auto it = m.values.find(key);
  if (it == m.values.end()) it = m.values.emplace(std::string(key), std::move(value)).first;
  else it->second = std::move(value);
  if (!m.db) return false;
  m.upsert.BindText(1, key);
  m.upsert.BindText(2, TypeName(it->second));
  m.upsert.BindValue(3, it->second);
  return m.Commit(m.upsert, "a write");
}

bool SqlitePreferences::DeleteKey(std::string_view key) {
  Impl& m = *impl_;
  auto it = m.values.find(key);
  if (it != m.values.end()) m.values.erase(it);
  if (!m.db) return false;
  m.erase.BindText(1, key);
  return m.Commit(m.erase, "a delete");
}

bool SqlitePreferences::DeleteAll() {
  Impl& m = *impl_;
  m.values.clear();
  if (!m.db) return false;
  return m.Commit(m.eraseAll, "deleting all keys");
}

}  // namespace eng
