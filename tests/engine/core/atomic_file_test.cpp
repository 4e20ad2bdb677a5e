// WriteFileAtomically: the target holds either the whole new bytes or what it
// held before, never a file cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "eng/core/atomic_file.h"
#include "support/light/file_size_limit.h"
#include "support/light/temp_dir.h"

namespace {

// Gives an empty string for a file that cannot be opened as well as for an empty one, so tests
// that expect no content also look at the folder listing.
std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Lists everything in the folder, which is how a leftover temporary file shows up. Sorted because
// directory iteration has no specified order.
std::vector<std::string> Names(const std::filesystem::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

bool Write(const std::filesystem::path& p, const std::string& bytes, std::string& error) {
  return eng::WriteFileAtomically(p, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
}

TEST(AtomicFileTest, WritesAndReplacesWholeFiles) {
  testing_support::TempDir dir;
  std::string error;
  ASSERT_TRUE(Write(dir / "a.bin", "first", error)) << error;
  EXPECT_EQ(Read(dir / "a.bin"), "first");
  ASSERT_TRUE(Write(dir / "a.bin", "second, longer", error)) << error;
  EXPECT_EQ(Read(dir / "a.bin"), "second, longer");
  ASSERT_TRUE(Write(dir / "a.bin", "", error)) << error;
  EXPECT_EQ(Read(dir / "a.bin"), "");
  // Shows that the empty write left an existing, empty file, and that three writes left no
  // temporary behind.
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.bin"});
}

TEST(AtomicFileTest, AWriteThatFailsLeavesTheOldFileAndNoTemporary) {
  testing_support::TempDir dir;
  std::string error;
  ASSERT_TRUE(Write(dir / "a.bin", "old", error)) << error;
  const std::string big(64 * 1024, 'x');  // past stdio's buffer, so fwrite fails as well as the flush
  // The 100-byte case is small enough to wait in the stdio buffer, so its failure first appears at
  // the flush; a writer that checks only fwrite would miss it.
  for (const std::string& bytes : {big, std::string(100, 'y')}) {
    SCOPED_TRACE(bytes.size());
    bool ok = true;
    {
      // The limit lives just for the write, so it no longer applies when the checks below run.
      testing_support::FileSizeLimit full(10);
      ASSERT_TRUE(full.ok());
      ok = Write(dir / "a.bin", bytes, error);
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    // The message names the temporary, since the new bytes go there first and the target is left
    // alone until they are complete.
    EXPECT_NE(error.find("a.bin.tmp"), std::string::npos) << error;
    EXPECT_EQ(Read(dir / "a.bin"), "old");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.bin"});
  }
}

TEST(AtomicFileTest, RefusesWhatItCannotReplaceSafely) {
  testing_support::TempDir dir;
  std::filesystem::create_directory(dir / "folder");
  std::string error;
  EXPECT_FALSE(Write(dir / "folder", "x", error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
  EXPECT_FALSE(Write(dir / "missing" / "a.bin", "x", error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  // The parent folder "missing" was not created on the way to the failure.
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"folder"});
}

}  // namespace
