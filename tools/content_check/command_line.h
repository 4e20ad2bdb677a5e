#pragma once
// The content checker's command line (docs/content/checker.md):
//   content_check [--repo DIR] [--assets DIR] [--registry FILE] [--verbose] [--list]
// Prints one line per missing item ("file:line: missing ...") and a summary
// on `out`; usage and set-up errors on `err`. Returns the exit status: 0 when
// everything referenced exists, 1 when something is missing, 2 when the check
// could not run. Reads files only; any thread.
#include <ostream>
#include <string>
#include <vector>

namespace nautilo::content_check {

// `args` without the program name.
int RunContentCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace nautilo::content_check
