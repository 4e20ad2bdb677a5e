/*
 * Fills and queries an in-memory table of PNG files keyed by file name. Load walks one folder
 * without descending into subfolders and hands each file that is small enough to Add, which checks
 * the name, the size and the PNG header before the table takes the bytes. A refusal comes back as
 * text and Load collects it in skipped_, so one bad file does not stop the others.
 */
#include "image_store.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "records.h"

namespace nautilo::devserver {
namespace {

std::uint32_t BigEndian32(const std::string& b, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

}  // namespace

std::string ImageStore::Add(std::string name, std::string bytes) {
  if (!IsPlainImageName(name)) return "not a plain .png file name";
  if (bytes.size() > kMaxBytes) return "larger than " + std::to_string(kMaxBytes) + " bytes";
  // The signature, then IHDR as the first chunk: its width and height.
  static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
  // 33 bytes cover the signature (8) and the whole IHDR chunk: length 4, type 4, data 13, checksum
  // 4. The size test has to come first, because BigEndian32 reads bytes 16 to 23 without a bounds
  // check.
  if (bytes.size() < 33 || bytes.compare(0, 8, kSignature) != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return "not a PNG file";
  std::uint32_t w = BigEndian32(bytes, 16), h = BigEndian32(bytes, 20);
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
    return "size " + std::to_string(w) + "x" + std::to_string(h) + " outside 1.." + std::to_string(kMaxSide);
  // Adding a name a second time replaces the earlier bytes.
  images_[std::move(name)] = std::move(bytes);
  return {};
}

ImageStore ImageStore::Load(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) throw std::runtime_error(folder.string() + ": no such image folder");
  ImageStore store;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    // Subfolders and other non-files are passed over without an entry in skipped_.
    if (!entry.is_regular_file()) continue;
    // Checked before reading, so a stray huge file costs nothing.
    if (entry.file_size() > kMaxBytes) {
      store.skipped_.push_back(name + ": larger than " + std::to_string(kMaxBytes) + " bytes");
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    std::string why = in ? store.Add(name, bytes.str()) : std::string("cannot read");
    if (!why.empty()) store.skipped_.push_back(name + ": " + why);
  }
  return store;
}

// The pointer leads into the table itself, so it must not outlive the entry. The map's std::less<>
// allows the lookup without building a std::string.
const std::string* ImageStore::Find(std::string_view name) const {
  auto it = images_.find(name);
  return it == images_.end() ? nullptr : &it->second;
}

std::vector<std::string> ImageStore::Names() const {
  std::vector<std::string> out;
  for (const auto& [name, bytes] : images_) out.push_back(name);
  return out;
}

}  // namespace nautilo::devserver
