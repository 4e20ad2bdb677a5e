/*
 * Caps the size of files this process may write, ignoring SIGXFSZ so that an oversized write
 * returns an error instead of ending the process.
 */
#include "support/light/file_size_limit.h"

#include <csignal>

namespace testing_support {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  if (getrlimit(RLIMIT_FSIZE, &previous_) != 0) return;
  rlimit r = previous_;
  r.rlim_cur = bytes;
  ok_ = setrlimit(RLIMIT_FSIZE, &r) == 0;
}

FileSizeLimit::~FileSizeLimit() {
  if (ok_) setrlimit(RLIMIT_FSIZE, &previous_);
  std::signal(SIGXFSZ, previousHandler_);
}

}  // namespace testing_support
