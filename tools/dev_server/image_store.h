#pragma once
// The images the dev server may send: the PNG files directly inside one
// folder whose names pass IsPlainImageName, read into memory once at start-up.
// Requests are answered from this table only, so no part of a request ever
// reaches the file system; a file added later is not served until a restart.
// Not a cache: nothing is evicted. Immutable after Load, so it may be read
// from any number of threads.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace nautilo::devserver {

class ImageStore {
public:
  // Largest file served; the game refuses bigger images anyway.
  static constexpr std::size_t kMaxBytes = 8u << 20;
  // Largest width or height; the same limit as the game's image decoder.
  static constexpr unsigned kMaxSide = 4096;

  // Reads every acceptable PNG in `folder`. Files that are skipped (a name
  // that is not plain, too big, not a PNG, an odd size) are listed in
  // skipped() with the reason. A missing folder is an error (thrown).
  static ImageStore Load(const std::filesystem::path& folder);

  // The bytes of `name`, or null when that name is not in the table.
  const std::string* Find(std::string_view name) const;
  std::vector<std::string> Names() const;
  const std::vector<std::string>& skipped() const { return skipped_; }

  // Adds one image from memory (for tests and Load). Returns the reason it
  // was refused, or an empty string.
  std::string Add(std::string name, std::string bytes);

private:
  std::map<std::string, std::string, std::less<>> images_;
  std::vector<std::string> skipped_;
};

}  // namespace nautilo::devserver
