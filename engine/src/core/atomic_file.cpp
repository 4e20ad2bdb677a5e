#include "eng/core/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng {

namespace {
std::string Reason(const char* what, const std::filesystem::path& p, int err) {
  return std::string(what) + " " + p.string() + ": " + (err ? std::strerror(err) : "unknown error");
}
}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, const uint8_t* bytes, size_t size, std::string& error) {
  // The rename would replace a device or a folder's entry instead of writing
  // to it (and, run as root, put a plain file where /dev/stdout was).
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(path, ec);
  if (std::filesystem::exists(st) && !std::filesystem::is_regular_file(st)) {
    error = path.string() + " exists and is not a regular file";
    return false;
  }
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    error = Reason("cannot create", tmp, errno);
    return false;
  }
  errno = 0;
  bool ok = size == 0 || std::fwrite(bytes, 1, size, f) == size;
  int err = errno;
  // Buffered bytes reach the disk at the flush, so a full disk may only show here.
  if (ok && std::fflush(f) != 0) {
    ok = false;
    err = errno;
  }
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    error = Reason("cannot write", tmp, err);
    std::filesystem::remove(tmp, ec);
    return false;
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    error = "cannot rename " + tmp.string() + " to " + path.string() + ": " + ec.message();
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace eng
