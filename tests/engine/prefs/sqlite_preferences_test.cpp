/*
 * Checks that the SQLite store keeps its values through reopening, damaged files, refused access
 * and a killed process. Most tests prepare a file in a temporary folder, open a store on it under
 * a log capture, and then compare values, log counts and the files left behind. Scopes matter
 * throughout: a closing brace destroys a store and so closes its connection before the file is
 * read, altered or opened again. Damage leads to the file being set aside under a numbered name,
 * whereas a location that cannot be used leads to values held in memory, reported through
 * persistent() and the result of each write.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "eng/prefs/sqlite_preferences.h"
#include "support/light/log_capture.h"
#include "support/light/temp_dir.h"

using namespace eng;
using testing_support::LogCapture;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Stream-buffer iterators copy raw bytes without skipping whitespace. A file that cannot be opened
// gives an empty string.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any old contents; the temporary stream closes the file before the function returns.
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Deterministic bytes that are not an SQLite file.
std::string Garbage(std::size_t n, std::uint32_t seed) {
  std::string out(n, '\0');
  for (auto& c : out) {
    // Unsigned arithmetic wraps at 32 bits, so the same length and seed give the same bytes
    // everywhere and a test can rebuild them for comparison.
    seed = seed * 1664525u + 1013904223u;
    // Takes the top byte, because the low bits of such a generator repeat after short periods.
    c = static_cast<char>(seed >> 24);
  }
  return out;
}

fs::path With(const fs::path& p, const std::string& suffix) {
  fs::path q = p;
  // Appends to the file name itself: prefs.db with "-wal" gives prefs.db-wal, where the / operator
  // would name an entry inside a folder.
  q += suffix;
  return q;
}

TEST(SqlitePreferences, ValuesSurviveReopenAndTheFileIsInWalMode) {
  TempDir dir;
  const fs::path file = dir / "data" / "nautilo" / "prefs.db";  // folders made on open
  {
    LogCapture log;
    SqlitePreferences p(file);
    EXPECT_TRUE(p.persistent());
    EXPECT_EQ(p.file(), file);
    p.SetInt("privacyPolicy", 1);
    p.SetFloat("volume", 0.1f);
    p.SetString("lastInterstitlaiAdsTime", "638412345678901234");
    p.SetString("name", "고래");
    // Set and then deleted, to show after reopening that the deletion was stored as well.
    p.SetInt("gone", 5);
    p.DeleteKey("gone");
    p.SetInt("retyped", 5);
    p.SetString("retyped", "five");
    EXPECT_EQ(log.entries().size(), 0u) << log.Dump();
  }
  // Byte 18 of the header is the write format version: 2 means WAL.
  std::string header = ReadBytes(file).substr(0, 20);
  // The length is given because the signature ends in a NUL that belongs to its 16 bytes.
  ASSERT_EQ(header.substr(0, 16), std::string("SQLite format 3\0", 16));
  EXPECT_EQ(header[18], 2);

  LogCapture log;
  SqlitePreferences p(file);
  EXPECT_EQ(p.GetInt("privacyPolicy"), 1);
  EXPECT_EQ(p.GetFloat("volume"), 0.1f);
  EXPECT_EQ(p.GetString("lastInterstitlaiAdsTime"), "638412345678901234");
  EXPECT_EQ(p.GetString("name"), "고래");
  EXPECT_FALSE(p.HasKey("gone"));
  EXPECT_EQ(p.GetInt("retyped", -1), -1);
  EXPECT_EQ(p.GetString("retyped"), "five");
  p.DeleteAll();
  EXPECT_EQ(log.entries().size(), 0u) << log.Dump();
  // Opened while p is still open, so the deletion must be visible to a second connection and not
  // just after a close.
  SqlitePreferences again(file);
  EXPECT_FALSE(again.HasKey("privacyPolicy"));
  EXPECT_FALSE(again.HasKey("name"));
}

TEST(SqlitePreferences, GarbageFileIsMovedAsideKeptAndAFreshStoreWorks) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  const std::string junk = Garbage(8192, 7);
  WriteBytes(file, junk);
  WriteBytes(With(file, "-wal"), Garbage(100, 9));  // a stale companion must go with it
  {
    LogCapture log;
    SqlitePreferences p(file);
    EXPECT_TRUE(p.persistent());
    EXPECT_EQ(log.Errors(), 1) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error, file.string()), 1) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error, "moved it to " + file.string() + ".corrupt-1"), 1) << log.Dump();
    EXPECT_FALSE(p.HasKey("anything"));
    EXPECT_TRUE(p.SetInt("privacyPolicy", 1));
  }
  EXPECT_EQ(ReadBytes(With(file, ".corrupt-1")), junk);
  // The companion keeps its ending after the new name, so the set-aside database and its WAL still
  // belong together.
  EXPECT_EQ(ReadBytes(With(file, ".corrupt-1-wal")), Garbage(100, 9));
  {
    LogCapture log;
    SqlitePreferences p(file);
    EXPECT_EQ(p.GetInt("privacyPolicy"), 1);
    EXPECT_EQ(log.entries().size(), 0u) << log.Dump();
  }
  // A second bad file does not overwrite the first one kept.
  WriteBytes(file, "not a database either");
  // Clears companions of the earlier store, so that the bad main file is judged alone. Removing a
  // file that does not exist is not an error here.
  fs::remove(With(file, "-wal"));
  fs::remove(With(file, "-shm"));
  {
    LogCapture log;
    SqlitePreferences p(file);
    EXPECT_TRUE(p.persistent());
    // Number 1 is taken by the first bad file, so the next free number is used.
    EXPECT_EQ(log.Count(LogLevel::Error, ".corrupt-2"), 1) << log.Dump();
  }
  EXPECT_EQ(ReadBytes(With(file, ".corrupt-1")), junk);
  EXPECT_EQ(ReadBytes(With(file, ".corrupt-2")), "not a database either");
}

TEST(SqlitePreferences, DamagedPagesAreCaughtAtOpen) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  {
    SqlitePreferences p(file);
    // 400 values of 200 bytes are at least 80,000 bytes, which spreads the table over many pages.
    for (int i = 0; i < 400; ++i) p.SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
  }  // the last close checkpoints the WAL into the file
  std::string bytes = ReadBytes(file);
  // Makes sure there are more than eight 4096-byte blocks, so the loop below has something to
  // damage.
  ASSERT_GT(bytes.size(), 4096u * 8);
  // Leave the header page alone and wreck the b-tree pages after it.
  for (std::size_t i = 4096; i < bytes.size(); i += 4096)
    bytes.replace(i, 64, Garbage(64, static_cast<std::uint32_t>(i)));
  WriteBytes(file, bytes);

  LogCapture log;
  SqlitePreferences p(file);
  // The damaged file has been replaced, so the store is back on disk and not in memory.
  EXPECT_TRUE(p.persistent());
  EXPECT_EQ(log.Count(LogLevel::Error, ".corrupt-1"), 1) << log.Dump();
  EXPECT_TRUE(fs::exists(With(file, ".corrupt-1")));
  p.SetInt("fresh", 1);
  SqlitePreferences reopened(file);
  EXPECT_EQ(reopened.GetInt("fresh"), 1);
}

TEST(SqlitePreferences, CorruptionMetByAWriteReplacesTheFileAndKeepsTheRunsValues) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  // Stays open through the damage below: the test is about a running store, not about opening one.
  SqlitePreferences p(file);
  for (int i = 0; i < 50; ++i) p.SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
  {
    // Wreck the start of every page, empty the WAL and clear the header of
    // the shared-memory index, so the open connection has to read the file
    // again instead of trusting its cache.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    // Long enough to cover SQLite's 100-byte database header on the first page.
    const std::string junk = Garbage(100, 3);
    for (std::uintmax_t off = 0; off < fs::file_size(file); off += 4096) {
      f.seekp(static_cast<std::streamoff>(off));
      f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
  }
  // Drops the committed pages held in the WAL, which would otherwise hide the damage in the main
  // file.
  fs::resize_file(With(file, "-wal"), 0);
  {
    // Opening for both reading and writing keeps the file's length; truncating a file that the
    // open connection has mapped could crash the process.
    std::fstream f(With(file, "-shm"), std::ios::in | std::ios::out | std::ios::binary);
    const std::string zeros(136, '\0');
    f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
  }

  LogCapture log;
  // This write is the first to meet the damage. It must still succeed, because the store moves to
  // a new file before returning.
  EXPECT_TRUE(p.SetInt("after", 1));
  EXPECT_TRUE(p.persistent());
  EXPECT_EQ(log.Errors(), 1) << log.Dump();
  EXPECT_EQ(log.Count(LogLevel::Error, "corrupt during a write"), 1) << log.Dump();
  EXPECT_EQ(log.Count(LogLevel::Error, file.string() + ".corrupt-1"), 1) << log.Dump();
  EXPECT_TRUE(fs::exists(With(file, ".corrupt-1")));
  EXPECT_TRUE(fs::exists(With(file, ".corrupt-1-wal")));

  SqlitePreferences reopened(file);
  EXPECT_EQ(reopened.GetInt("after"), 1);
  // The old file was wrecked, so these values can come back only from what the running store held
  // in memory.
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(reopened.GetString("key" + std::to_string(i)), std::string(100, 'a' + i % 26)) << i;
  // Unchanged from above: opening the replacement file logs no further error.
  EXPECT_EQ(log.Errors(), 1) << log.Dump();
}

TEST(SqlitePreferences, RowsItDidNotWriteAreSkippedWithAWarning) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  {
    // Lets the store create the table, so the raw inserts below meet the real schema.
    SqlitePreferences p(file);
    p.SetInt("good", 1);
  }
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Three rows the store must refuse: text under type int, a number above the int maximum of
    // 2147483647, and a type name it does not use. The fourth is accepted, as a whole number 2
    // reads as 2.0f.
    const char* sql =
        "INSERT INTO prefs VALUES('text as int', 'int', 'abc');"
        "INSERT INTO prefs VALUES('too big', 'int', 9999999999);"
        "INSERT INTO prefs VALUES('odd type', 'blob', 1);"
        "INSERT INTO prefs VALUES('int as float', 'float', 2);";
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  LogCapture log;
  SqlitePreferences p(file);
  EXPECT_EQ(p.GetInt("good"), 1);
  EXPECT_EQ(p.GetFloat("int as float"), 2.0f);
  for (const char* key : {"text as int", "too big", "odd type"}) {
    EXPECT_FALSE(p.HasKey(key)) << key;
    // The key is matched together with its quotes, and each refused row must give one warning of
    // its own.
    EXPECT_EQ(log.Count(LogLevel::Warning, std::string("\"") + key + "\""), 1) << log.Dump();
  }
  EXPECT_EQ(log.Errors(), 0) << log.Dump();
}

TEST(SqlitePreferences, NoUsableLocationMeansMemoryForThisRunNotACrash) {
  TempDir dir;
  // A regular file where a parent folder is needed makes creating the folders fail, even for root.
  WriteBytes(dir / "blocker", "a file where a folder should be");
  const fs::path file = dir / "blocker" / "nautilo" / "prefs.db";
  LogCapture log;
  SqlitePreferences p(file);
  EXPECT_FALSE(p.persistent());
  EXPECT_EQ(log.Count(LogLevel::Error, file.string()), 1) << log.Dump();
  EXPECT_EQ(log.Count(LogLevel::Error, "in memory for this run only"), 1) << log.Dump();
  EXPECT_FALSE(p.SetInt("privacyPolicy", 1));  // not stored durably: said so
  EXPECT_EQ(p.GetInt("privacyPolicy"), 1);     // but the run still sees it
  EXPECT_FALSE(p.DeleteKey("privacyPolicy"));
  EXPECT_FALSE(p.HasKey("privacyPolicy"));
  // The obstacle must not be deleted or overwritten to make room.
  EXPECT_EQ(ReadBytes(dir / "blocker"), "a file where a folder should be");
}

// Makes the main database file fail to open the way the operating system
// refuses a file it may not touch (EACCES), while every other call goes to
// the real file system. Injected as the default VFS so that it works the same
// when the tests run as root, for whom chmod 000 stops nothing.
class RefusedOpen {
public:
  // NoAccess fails the open outright; ReadOnly lets it succeed with writing refused.
  enum class Mode { NoAccess, ReadOnly };

  explicit RefusedOpen(Mode mode) {
    // Null asks for the current default, so this must happen before the replacement is registered.
    real_ = sqlite3_vfs_find(nullptr);
    // Copying brings along the other function pointers and the file object size, so SQLite
    // allocates enough room for the real xOpen to fill in.
    vfs_ = *real_;
    vfs_.zName = "refused-open";
    vfs_.pAppData = this;
    // The list link belongs to SQLite's registry and must not be carried over from the copied
    // entry.
    vfs_.pNext = nullptr;
    vfs_.xOpen = &Open;
    mode_ = mode;
    // Registers the address of a member, so the object must stay in place while registered; the 1
    // makes it the default.
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~RefusedOpen() {
    // Connections opened through this VFS must be closed by now. The test ensures it by declaring
    // this object before the store, since locals are destroyed in reverse order.
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  // A copy would carry a pAppData pointing at the first object, and its destructor would disturb
  // the registration.
  RefusedOpen(const RefusedOpen&) = delete;
  RefusedOpen& operator=(const RefusedOpen&) = delete;

private:
  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<RefusedOpen*>(vfs->pAppData);
    // The WAL and other companion files carry different flags and pass straight through.
    if (flags & SQLITE_OPEN_MAIN_DB) {
      if (self->mode_ == Mode::NoAccess) {
        // Null methods tell SQLite that the file was never opened, so it will not call xClose on
        // it.
        file->pMethods = nullptr;
        errno = EACCES;
        return SQLITE_CANTOPEN;
      }
      // What the unix VFS itself does when a read-write open meets EACCES.
      if (flags & SQLITE_OPEN_READWRITE) {
        // CREATE goes together with READWRITE, as it is not valid on a read-only open.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
      }
    }
    // Passes the real VFS and not this copy, so the real function finds its own application data.
    return self->real_->xOpen(self->real_, name, file, flags, outFlags);
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  Mode mode_ = Mode::NoAccess;
};

TEST(SqlitePreferences, AFileItMayNotOpenIsLeftAloneAndTheRunUsesMemory) {
  struct Case {
    const char* name;
    RefusedOpen::Mode mode;
    bool valuesReadable;
  };
  const Case cases[] = {
      {"no access", RefusedOpen::Mode::NoAccess, false},
      {"read-only", RefusedOpen::Mode::ReadOnly, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    {
      SqlitePreferences p(file);
      p.SetInt("privacyPolicy", 1);
      p.SetString("lastInterstitlaiAdsTime", "638412345678901234");
    }
    // Taken after the store has closed, so it holds the finished file that must still be there at
    // the end.
    const std::string before = ReadBytes(file);
    ASSERT_FALSE(before.empty());
    {
      // Must come before the store: SQLite picks the default VFS at open, and the store has to
      // close before this is unregistered.
      RefusedOpen refused(c.mode);
      LogCapture log;
      SqlitePreferences p(file);
      EXPECT_FALSE(p.persistent());
      EXPECT_EQ(log.Errors(), 1) << log.Dump();
      EXPECT_EQ(log.Count(LogLevel::Error, file.string()), 1) << log.Dump();
      EXPECT_EQ(log.Count(LogLevel::Error, "left untouched"), 1) << log.Dump();
      EXPECT_EQ(log.Count(LogLevel::Error, "in memory for this run only"), 1) << log.Dump();
      // A refusal must not be treated as damage, since that would move a good file aside.
      EXPECT_EQ(log.Count(LogLevel::Error, "corrupt"), 0) << log.Dump();
      // A read-only file still supplies the saved 1; with no access the getter falls back to 0.
      EXPECT_EQ(p.GetInt("privacyPolicy"), c.valuesReadable ? 1 : 0);
      EXPECT_FALSE(p.SetInt("privacyPolicy", 2));  // not durable, and said so
      EXPECT_EQ(p.GetInt("privacyPolicy"), 2);     // but the run sees it
    }
    // The failed SetInt of 2 must not have reached the disk.
    EXPECT_EQ(ReadBytes(file), before);
    for (const auto& entry : fs::directory_iterator(dir.path()))
      EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
    // Once the file can be opened again, every saved value is there.
    LogCapture log;
    SqlitePreferences p(file);
    EXPECT_TRUE(p.persistent());
    EXPECT_EQ(p.GetInt("privacyPolicy"), 1);
    EXPECT_EQ(p.GetString("lastInterstitlaiAdsTime"), "638412345678901234");
    EXPECT_EQ(log.entries().size(), 0u) << log.Dump();
  }
}

TEST(SqlitePreferences, AZeroLengthFileIsStartedAsANewStoreAndLogged) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  WriteBytes(file, "");
  {
    LogCapture log;
    SqlitePreferences p(file);
    EXPECT_TRUE(p.persistent());
    // An empty file holds nothing to lose, so it gives a warning and not an error, and nothing is
    // set aside.
    EXPECT_EQ(log.Count(LogLevel::Warning, file.string() + ": the file is empty (0 bytes)"), 1) << log.Dump();
    EXPECT_EQ(log.Errors(), 0) << log.Dump();
    EXPECT_TRUE(p.SetInt("privacyPolicy", 1));
  }
  EXPECT_FALSE(fs::exists(With(file, ".corrupt-1")));
  LogCapture log;
  SqlitePreferences p(file);
  EXPECT_EQ(p.GetInt("privacyPolicy"), 1);
  // The file now has contents, so the warning does not come back.
  EXPECT_EQ(log.entries().size(), 0u) << log.Dump();
}

TEST(SqlitePreferences, AFileNameThatLooksLikeAnSqliteUriIsJustAFileName) {
  TempDir dir;
  const fs::path before = fs::current_path();
  // The name must stay relative: with a folder in front it would no longer start with "file:" and
  // would not look like a URI.
  fs::current_path(dir.path());
  const std::string name = "file:prefs.db?mode=memory";
  {
    SqlitePreferences p(name);
    EXPECT_TRUE(p.persistent());
    p.SetInt("privacyPolicy", 1);
  }
  // Read as a URI, mode=memory would leave no file on disk and lose the value on reopening. Both
  // results are gathered before the working folder is restored, since the name depends on it.
  bool onDisk = fs::exists(dir / name);
  int reread = SqlitePreferences(name).GetInt("privacyPolicy");
  // Done before the checks and before dir is destroyed, so the process does not stay in a folder
  // that is going away.
  fs::current_path(before);
  EXPECT_TRUE(onDisk);
  EXPECT_EQ(reread, 1);
}

// Reads exactly one byte, retrying on signals.
ssize_t ReadByte(int fd, char& c) {
  ssize_t n;
  do n = read(fd, &c, 1);
  while (n < 0 && errno == EINTR);
  // Gives 1 for a byte, 0 once the write ends are closed, as when the child has died, and -1 on
  // another error.
  return n;
}

TEST(SqlitePreferences, AWriteThatReturnedSurvivesSigkill) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    auto* p = new SqlitePreferences(file);  // never destroyed: no orderly close
    // The && chain stops at the first failure, so 'y' is sent only after all three writes have
    // returned true.
    bool ok = p->persistent() && p->SetInt("privacyPolicy", 1) &&
              p->SetString("lastInterstitlaiAdsTime", "638412345678901234") && p->SetFloat("volume", 0.75f);
    char c = ok ? 'y' : 'n';
    // Leaves without running the exit handlers inherited from the test process.
    if (write(ready[1], &c, 1) != 1) _exit(3);
    // Keeps the process alive with the database open, so that SIGKILL is what ends it.
    for (;;) pause();
  }
  // Without this the parent would hold a write end itself, and a child that died early would leave
  // the read blocked forever.
  close(ready[1]);
  char c = 0;
  ssize_t n = ReadByte(ready[0], c);
  // Killing and reaping come before the assertions, which return on failure and would leave the
  // child running.
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(ready[0]);
  ASSERT_EQ(n, 1);
  ASSERT_EQ(c, 'y') << "the child could not write";
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  // The values sit in the never-checkpointed WAL: reopening must replay it.
  EXPECT_TRUE(fs::exists(With(file, "-wal")));

  LogCapture log;
  SqlitePreferences p(file);
  EXPECT_TRUE(p.persistent());
  EXPECT_EQ(p.GetInt("privacyPolicy"), 1);
  EXPECT_EQ(p.GetString("lastInterstitlaiAdsTime"), "638412345678901234");
  EXPECT_EQ(p.GetFloat("volume"), 0.75f);
  EXPECT_EQ(log.entries().size(), 0u) << log.Dump();
}

TEST(SqlitePreferences, KillDuringAStreamOfWritesKeepsEveryAcknowledgedOne) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  constexpr int kAcknowledged = 40;
  int acks[2];
  ASSERT_EQ(pipe(acks), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(acks[0]);
    auto* p = new SqlitePreferences(file);
    // Keeps writing until killed; the kill lands in the middle of some write.
    for (int i = 0;; ++i) {
      // The byte is made from the result of SetString, so an acknowledgement can never run ahead
      // of its write.
      char c = p->SetString("k" + std::to_string(i), std::string(1000, 'x')) ? 'y' : 'n';
      // After 40 acknowledgements the condition short-circuits: writing goes on, but the pipe is
      // not touched again.
      if (i < kAcknowledged && write(acks[1], &c, 1) != 1) _exit(3);
    }
  }
  close(acks[1]);
  int got = 0;
  bool allOk = true;
  char c = 0;
  // Ends after 40 bytes, or earlier if the pipe closes or fails; the assertion on got tells these
  // apart.
  while (got < kAcknowledged && ReadByte(acks[0], c) == 1) {
    allOk = allOk && c == 'y';
    ++got;
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(acks[0]);
  ASSERT_EQ(got, kAcknowledged);
  ASSERT_TRUE(allOk);

  LogCapture log;
  SqlitePreferences p(file);
  EXPECT_TRUE(p.persistent());
  // Covers k0 to k39. Later keys may or may not have been stored when the kill came, so nothing is
  // claimed about them.
  for (int i = 0; i < kAcknowledged; ++i) EXPECT_TRUE(p.HasKey("k" + std::to_string(i))) << i;
  EXPECT_EQ(log.Errors(), 0) << log.Dump();
}

}  // namespace
