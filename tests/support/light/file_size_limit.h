#pragma once
// Files this process writes stop at `bytes` until the object goes away: a
// write past the limit fails with EFBIG, the way a full disk makes it fail,
// but deterministically and for this process only (SIGXFSZ is ignored
// meanwhile, so the write fails instead of killing the test).
#include <sys/resource.h>

namespace testing_support {

class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  // False when the limit could not be set (the test should stop).
  bool ok() const { return ok_; }

private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
  bool ok_ = false;
};

}  // namespace testing_support
