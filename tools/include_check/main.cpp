// include_check: enforces the layer rules of docs/architecture.md on every
// #include of engine/, game/, content/ and app/.
//   include_check ROOT [--known FILE] [--compile-commands FILE --build DIR]
// Prints one line per broken rule (file:line: #include ...: why) and exits 1;
// 0 when the tree keeps every rule; 2 when the check could not run.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "include_check.h"

namespace fs = std::filesystem;
using namespace nautilo::include_check;

namespace {
constexpr const char* kUsage =
    "usage: include_check ROOT [--known FILE] [--compile-commands FILE --build DIR]\n"
    "  ROOT                    the repository\n"
    "  --known FILE            known violations (default: ROOT/tools/include_check/known_violations.txt)\n"
    "  --compile-commands FILE also check the include directories of game/, content/ and app/\n"
    "  --build DIR             the build folder of those commands (its generated headers are allowed)\n";
}  // namespace

// Arguments are read and checked in full before any file is scanned, so a wrong call ends with 2
// and no partial report.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  fs::path root, known, commands, build;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (a == "--known" || a == "--compile-commands" || a == "--build") {
      // The next argument is taken as the value whatever it looks like, even with a leading '-'.
      if (i + 1 >= args.size()) {
        std::cerr << "include_check: " << a << " needs a value\n" << kUsage;
        return 2;
      }
      (a == "--known" ? known : a == "--build" ? build : commands) = args[++i];
    } else if (root.empty() && !a.empty() && a[0] != '-') {
      // Only the first plain word becomes the root; a second one falls through to the
      // unknown-argument message.
      root = a;
    } else {
      std::cerr << "include_check: unknown argument \"" << a << "\"\n" << kUsage;
      return 2;
    }
  }
  std::error_code ec;
  // Tested here so that a wrong folder ends with 2, not with the 1 of a failed check.
  if (root.empty() || !fs::is_directory(root / "engine", ec)) {
    std::cerr << "include_check: ROOT must be the repository (with engine/)\n" << kUsage;
    return 2;
  }
  // True when exactly one of the two is given.
  if (commands.empty() != build.empty()) {
    std::cerr << "include_check: --compile-commands and --build go together\n" << kUsage;
    return 2;
  }
  // The default is passed on even if the file is absent, and CheckTree reports a list it cannot
  // read, so the file must exist even with no entries.
  if (known.empty()) known = root / "tools" / "include_check" / "known_violations.txt";

  // Problems from the compile commands join the same report, so they count in the summary and the
  // exit code.
  Report report = CheckTree(root, known);
  if (!commands.empty())
    for (std::string& p : CheckIncludeDirectories(commands, root, build)) report.problems.push_back(std::move(p));
  for (const Violation& v : report.violations) std::cout << Describe(v) << "\n";
  for (const std::string& p : report.problems) std::cout << p << "\n";
  std::cout << "include check: " << report.filesChecked << " files, " << report.violations.size()
            << " broken includes, " << report.problems.size() << " other problems\n";
  return report.ok() ? 0 : 1;
}
