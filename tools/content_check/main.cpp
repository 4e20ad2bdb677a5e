// content_check: proves that every resource path, audio key, word key, popup
// key and scene name the code and the content use exists (see
// docs/content/checker.md). Exit status 0: all there; 1: something is
// missing (each item is printed with the file and line that names it);
// 2: the check could not run.
#include <iostream>
#include <string>
#include <vector>

#include "command_line.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return nautilo::content_check::RunContentCheck(args, std::cout, std::cerr);
}
