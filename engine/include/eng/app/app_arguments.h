#pragma once
// Command-line flags of the game executable, turned into AppOptions:
//   --headless  --frames N  --screenshot PATH  --screenshot-every N
//   --script FILE  --data-dir DIR  --config FILE  --assets DIR
//   --lang ko|en  --seed N  --dev  --width W  --height H  --help
// Both "--flag value" and "--flag=value" work. Pure function; any thread.
#include <string>
#include <vector>

#include "eng/app/app.h"

namespace eng {

struct ParsedArguments {
  AppOptions options;
  bool help = false;
  std::string error;  // empty when the command line was fine
  bool ok() const { return error.empty(); }
};

ParsedArguments ParseAppArguments(const std::vector<std::string>& args);
ParsedArguments ParseAppArguments(int argc, const char* const* argv);
// The usage text printed for --help and after an error.
std::string AppUsage(const std::string& program);

}  // namespace eng
