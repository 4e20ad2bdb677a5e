/*
 * Swaps the engine's log sink for a lambda that stores each message, then answers queries by
 * scanning the stored entries.
 */
#include "support/light/log_capture.h"

namespace testing_support {

LogCapture::LogCapture() {
  previous_ = eng::Log::SetSink([this](eng::LogLevel level, std::string_view text) {
    // The view is copied into a string because the logger's text need not outlive this call.
    entries_.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() { eng::Log::SetSink(std::move(previous_)); }

// An empty needle matches at position 0 of any text, so Errors() counts each entry at its level.
int LogCapture::Count(eng::LogLevel level, const std::string& needle) const {
  int n = 0;
  for (const auto& e : entries_)
    if (e.level == level && e.text.find(needle) != std::string::npos) ++n;
  return n;
}

bool LogCapture::Contains(const std::string& needle) const {
  for (const auto& e : entries_)
    if (e.text.find(needle) != std::string::npos) return true;
  return false;
}

std::string LogCapture::Dump() const {
  std::string out;
  for (const auto& e : entries_) {
    out += eng::Log::LevelName(e.level);
    out += ": ";
    out += e.text;
    out += '\n';
  }
  return out;
}

}  // namespace testing_support
