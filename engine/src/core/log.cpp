/*
 * Passes log messages to one process-wide sink, which prints to stderr until SetSink replaces it.
 */
#include "eng/core/log.h"

#include <cstdio>
#include <utility>

namespace eng {
namespace {

void DefaultSink(LogLevel level, std::string_view message) {
  // A string_view need not end in a null byte, so the precision argument limits what is printed.
  std::fprintf(stderr, "[%s] %.*s\n", Log::LevelName(level), static_cast<int>(message.size()), message.data());
}

Log::Sink& CurrentSink() {
  static Log::Sink sink = DefaultSink;
  return sink;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view message) { CurrentSink()(level, message); }
void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  // An empty sink brings the default back, so Write never calls an empty function.
  CurrentSink() = sink ? std::move(sink) : Sink(DefaultSink);
  return previous;
}

}  // namespace eng
