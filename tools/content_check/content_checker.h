#pragma once
// ContentChecker: proves that every name the code and the content use is
// there. It scans the registry's source folders (game/, content/, app/) and
// the XML text resources (assets/xml/*.xml), resolves what it found, and
// looks each name up: resource paths in the bake (by the formats.md rule:
// sprites .png, clips .clip.json, audio .ogg/.wav, XML .xml, fonts .ttf) or
// among the templates the builders register; scene names among the
// registered scenes; word and popup keys in their tables (a word needs both
// its texts); audio keys among the activatorKeys the builders set, and
// narration keys in assets/voice/lines.tsv with both languages baked.
//
// Not a compiler: a name given as a variable or an expression is not
// checked (it is reported as unchecked). Not a fixer: it only reports.
// Reads files only; no shared state; any thread.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "reference_kind.h"
#include "reference_registry.h"
#include "source_scanner.h"

namespace nautilo::content_check {

// The check could not run at all (no asset folder, no repository).
class CheckError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct CheckOptions {
  std::filesystem::path repo;    // holds game/, content/, app/, assets/
  std::filesystem::path assets;  // the bake (build/assets)
};

// One missing or broken item, at the place that names it.
struct Finding {
  Site site;
  ReferenceKind kind = ReferenceKind::Resource;
  std::string name;     // as looked up (patterns applied)
  std::string message;  // the whole report line after "file:line: "
};

// A name that was found and looked up.
struct CheckedName {
  Site site;
  ReferenceKind kind = ReferenceKind::Resource;
  bool folder = false;
  bool defines = false;
  std::string name;
  std::string via;
};

// A place where a name is expected but no literal was given.
struct Unchecked {
  Site site;
  ReferenceKind kind = ReferenceKind::Resource;
  std::string via;
  std::string text;  // what is written there
  std::string why;
};

struct CheckReport {
  std::vector<Finding> missing;  // sorted by file and line
  std::vector<CheckedName> checked;
  std::vector<Unchecked> unchecked;
  size_t filesScanned = 0;
};

class ContentChecker {
public:
  // Throws CheckError when the repository or the asset folder is not there.
  static CheckReport Run(const CheckOptions& options, const ReferenceRegistry& registry);
};

}  // namespace nautilo::content_check
