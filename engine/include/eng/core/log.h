#pragma once
// Engine log: three levels and one pluggable sink.
// The app installs a sink that prints; tests install one that captures.
// Main thread only. Formatting is the caller's (std::format or string concat).
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Replaces the sink and returns the previous one (so a scope can restore it).
  // An empty sink restores the default, which prints to stderr.
  static Sink SetSink(Sink sink);

  static const char* LevelName(LogLevel level);
};

}  // namespace eng
