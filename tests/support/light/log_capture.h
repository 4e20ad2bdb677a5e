#pragma once
// Captures the engine log for the lifetime of the object; restores the
// previous sink on destruction.
#include <string>
#include <vector>

#include "eng/core/log.h"

namespace testing_support {

class LogCapture {
public:
  struct Entry {
    eng::LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Entry>& entries() const { return entries_; }
  // Number of entries at `level` whose text contains `needle`.
  int Count(eng::LogLevel level, const std::string& needle = "") const;
  bool Contains(const std::string& needle) const;
  int Errors() const { return Count(eng::LogLevel::Error); }
  void Clear() { entries_.clear(); }
  std::string Dump() const;

private:
  std::vector<Entry> entries_;
  eng::Log::Sink previous_;
};

}  // namespace testing_support
