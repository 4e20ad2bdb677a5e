/*
 * Silences the log by installing an empty sink, unless the variable is exactly "1"; "true" still
 * silences it.
 */
#include "fuzz_input.h"

#include <cstdlib>
#include <string_view>

namespace fuzz {

void QuietLog() {
  const char* keep = std::getenv("NAUTILO_FUZZ_LOG");
  if (keep && std::string_view(keep) == "1") return;
  eng::Log::SetSink([](eng::LogLevel, std::string_view) {});
}

}  // namespace fuzz
