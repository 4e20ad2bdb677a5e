#pragma once
// Records the engine's failed debug checks (eng/core/assert.h) for the life
// of the object instead of aborting; the engine then goes on with the
// tolerant path a Release build takes.
#include <string>
#include <string_view>
#include <vector>

#include "eng/core/assert.h"

namespace testing_support {

class AssertCapture {
public:
  AssertCapture() : previous_(eng::SetAssertHandler([this](std::string_view m) { messages_.emplace_back(m); })) {}
  ~AssertCapture() { eng::SetAssertHandler(std::move(previous_)); }
  AssertCapture(const AssertCapture&) = delete;
  AssertCapture& operator=(const AssertCapture&) = delete;

  const std::vector<std::string>& messages() const { return messages_; }
  // Builds with checks: exactly one check failed, and its message holds
  // every needle. Builds without: none was reported.
  bool ReportedOnce(const std::vector<std::string>& needles) const {
    if (!eng::kEngineAsserts) return messages_.empty();
    if (messages_.size() != 1) return false;
    for (const std::string& n : needles)
      if (messages_[0].find(n) == std::string::npos) return false;
    return true;
  }
  std::string Dump() const {
    std::string out;
    for (const std::string& m : messages_) out += m + "\n";
    return out;
  }

private:
  std::vector<std::string> messages_;
  eng::AssertHandler previous_;
};

}  // namespace testing_support
