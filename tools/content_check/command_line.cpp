/*
 * Parses the content checker's arguments, fills in the default paths, runs the check and prints
 * its report. The optional listings come first, then the problems, then the summary, which
 * therefore ends the output however long the rest is. Bad arguments return early, before any check
 * has run.
 */
#include "command_line.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "content_checker.h"
#include "reference_registry.h"

namespace nautilo::content_check {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: content_check [--repo DIR] [--assets DIR] [--registry FILE] [--verbose] [--list]\n"
    "  --repo DIR       the repository (default: the current folder)\n"
    "  --assets DIR     the baked assets (default: $NAUTILO_ASSETS, else DIR/build/assets)\n"
    "  --registry FILE  the rules (default: DIR/tools/content_check/references.txt)\n"
    "  --verbose        also list the places that give a name the checker cannot read\n"
    "  --list           also list every name that was checked\n";

// "file:line", or "file" for a finding about a whole file.
std::string Where(const Site& site) { return site.line > 0 ? site.file + ":" + std::to_string(site.line) : site.file; }

}  // namespace

int RunContentCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  fs::path repo = ".";
  std::optional<fs::path> assets, registry;
  bool verbose = false, list = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Returns the argument after the option and moves i onto it, so the loop continues behind it.
    // nullopt means the message and usage are already printed, and the caller just returns 2.
    auto value = [&](const char* option) -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        err << "content_check: " << option << " needs a value\n" << kUsage;
        return std::nullopt;
      }
      return args[++i];
    };
    if (a == "--repo" || a == "--assets" || a == "--registry") {
      auto v = value(a.c_str());
      if (!v) return 2;
      if (a == "--repo") repo = *v;
      else if (a == "--assets") assets = fs::path(*v);
      else registry = fs::path(*v);
    } else if (a == "--verbose") {
      verbose = true;
    } else if (a == "--list") {
      list = true;
    } else if (a == "--help" || a == "-h") {
      out << kUsage;
      return 0;
    } else {
      err << "content_check: unknown argument \"" << a << "\"\n" << kUsage;
      return 2;
    }
  }
  // Defaults are worked out after the loop because they build on repo, and --repo may come after
  // other options. An empty NAUTILO_ASSETS counts as unset.
  if (!assets) {
    const char* env = std::getenv("NAUTILO_ASSETS");
    assets = env && *env ? fs::path(env) : repo / "build/assets";
  }
  if (!registry) registry = repo / "tools/content_check/references.txt";

  CheckReport report;
  // An exception from loading the rules or from the check itself gives status 2, which keeps
  // "could not run" apart from 1, "something is missing".
  try {
    const ReferenceRegistry rules = ReferenceRegistry::Load(*registry);
    report = ContentChecker::Run({repo, *assets}, rules);
  } catch (const std::exception& e) {
    err << "content_check: " << e.what() << "\n";
    return 2;
  }

  if (list)
    for (const CheckedName& c : report.checked)
      out << Where(c.site) << ": " << (c.defines ? "defines " : "uses ") << KindName(c.kind)
          << (c.folder ? " folder" : "") << " \"" << c.name << "\" (" << c.via << ")\n";
  if (verbose)
    for (const Unchecked& u : report.unchecked)
      out << Where(u.site) << ": not checked: " << KindName(u.kind) << " given as `" << u.text << "` (" << u.via
          << "): " << u.why << "\n";
  for (const Finding& f : report.missing) out << Where(f.site) << ": " << f.message << "\n";
  out << "content_check: " << report.filesScanned << " source files, " << report.checked.size() << " names checked, "
      << report.unchecked.size() << " not checkable" << (verbose ? "" : " (--verbose lists them)") << "; "
      << report.missing.size() << (report.missing.size() == 1 ? " problem" : " problems") << "\n";
  // Names that could not be checked appear in the summary but do not change the status.
  return report.missing.empty() ? 0 : 1;
}

}  // namespace nautilo::content_check
