#pragma once
// The include check: the layer rules of docs/architecture.md, enforced on
// every #include of engine/, game/, content/ and app/ (a test runs it).
//
//   - Third-party headers (SDL, Box2D, curl, SQLite, stb, ...) only under
//     engine/backends/; the JSON and XML parsers also in the data module,
//     whose readers turn text into plain structs for everyone else.
//   - An engine module includes only itself and its DEPS (transitively), as
//     listed by the eng_module() calls of engine/CMakeLists.txt; DEPS name
//     earlier modules only; every engine folder belongs to a module.
//   - engine/ includes nothing of game/, content/ or app/; game/ nothing of
//     content/ or app/; content/ nothing of app/; none of them tests/ or
//     tools/, nor the engine's private headers (outside engine/include).
//   - One named exception: app/ may include kAppFacade, the dev server's
//     in-process facade, which is checked as if it were in app/ (so no
//     third-party header and nothing else of tools/ comes in through it).
//   - The compile commands of game/, content/ and app/ files carry no
//     include directory but the repository root and engine/include.
//
// Not a preprocessor: comments and raw strings are skipped, conditional
// blocks are not, so an #include under `#if 0` still counts. Reads files
// only; plain values; any thread.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nautilo::include_check {

// The one header of tools/ that app/ may include: the game runs the dev
// server in-process through it (docs/architecture.md).
inline constexpr std::string_view kAppFacade = "tools/dev_server/embedded_server.h";

struct IncludeLine {
  int line = 1;        // 1-based
  std::string target;  // as written between the quotes or angle brackets
  bool angled = false;
};

// Every #include directive of a C++ source, in order.
std::vector<IncludeLine> ScanIncludes(std::string_view source);

// One eng_module(...) call of engine/CMakeLists.txt.
struct EngineModule {
  std::string name;                  // "render" (the target is eng_render)
  std::vector<std::string> folders;  // FOLDERS, or the name alone
  std::vector<std::string> deps;     // DEPS without the eng_ prefix
  int line = 1;
};

// The modules in their listed order. Problems (a DEPS entry naming a later or
// unknown module, a folder claimed twice) are appended to `problems`.
std::vector<EngineModule> ParseEngineModules(std::string_view cmake, std::vector<std::string>& problems);

struct Violation {
  std::string file;  // repository-relative, '/'-separated
  int line = 0;
  std::string include;
  bool angled = false;
  std::string reason;
};

// "engine/src/x.cpp:12: #include <SDL.h>: reason"
std::string Describe(const Violation& v);

// An include that breaks the rules today and is allowed until the work that
// removes it lands.
struct KnownViolation {
  std::string file;
  std::string include;
  int line = 0;  // in the list
};

// Lines "<file> <include>"; '#' starts a comment. Malformed lines go to `problems`.
std::vector<KnownViolation> ParseKnownViolations(std::string_view text, std::vector<std::string>& problems);

class IncludeRules {
public:
  // Whether a repository-relative path names a file; resolves includes
  // written relative to the including file.
  using Exists = std::function<bool(const std::string&)>;

  IncludeRules(std::vector<EngineModule> modules, Exists exists);

  // The violations of one file of engine/, game/, content/ or app/.
  std::vector<Violation> Check(const std::string& file, std::string_view source) const;
  // A problem with where the file sits (an engine folder no module owns), or empty.
  std::string PlacementProblem(const std::string& file) const;

private:
  struct Target;
  Target Resolve(const std::string& file, const IncludeLine& include) const;
  int ModuleOfFolder(std::string_view folder) const;
  int ModuleOfEngineFile(const std::string& path) const;
  std::string Judge(const std::string& file, const Target& target, const IncludeLine& include) const;

  std::vector<EngineModule> modules_;
  std::vector<std::vector<bool>> reaches_;  // reaches_[m][n]: m may include n
  Exists exists_;
};

struct Report {
  std::vector<Violation> violations;  // known violations already removed
  std::vector<std::string> problems;  // stale known violations, module table errors, placement
  int filesChecked = 0;
  bool ok() const { return violations.empty() && problems.empty(); }
};

// Checks the tree at `root` against its engine/CMakeLists.txt and the known
// violations in `knownViolations` (none when the path is empty).
Report CheckTree(const std::filesystem::path& root, const std::filesystem::path& knownViolations);

// Include directories that reach game/, content/ or app/ sources, from a
// compile_commands.json; `buildDir` (generated headers) is allowed too.
// One problem per offending directory and file; a file that cannot be read
// or parsed is a problem as well.
std::vector<std::string> CheckIncludeDirectories(const std::filesystem::path& compileCommands,
                                                 const std::filesystem::path& root,
                                                 const std::filesystem::path& buildDir);

}  // namespace nautilo::include_check
