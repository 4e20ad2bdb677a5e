/*
 * Finds the #include lines of the source tree, works out which repository file each one means and
 * judges it against the layer and module rules. CheckTree drives this: it builds the module table
 * from engine/CMakeLists.txt, hands it to IncludeRules, then passes each source file through
 * PlacementProblem and Check, which scans, resolves and judges every include. Matches with the
 * known-violations list are taken out, and list entries that matched nothing become problems.
 * CheckIncludeDirectories works apart from that, on the compile commands, and shares only the
 * small path and text helpers. Module order matters throughout, as a module's index is also its
 * place in the dependency order.
 */
#include "include_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace nautilo::include_check {

namespace fs = std::filesystem;

namespace {

// A string shorter than the prefix gives false: substr clamps the length instead of throwing.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The cast is needed because isalnum is undefined for negative char values, which non-ASCII bytes
// can be.
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Keeps empty pieces: "a//b" gives "a", "", "b", and an empty string gives one empty piece.
// Callers rely on both: line numbers are counted by piece, and parts[0] can be read without a size
// check.
std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // `<=` rather than `<`, so a trailing separator still yields its last empty piece. Without a
  // further separator, start becomes size + 1 and the loop ends.
  while (start <= s.size()) {
    std::size_t at = s.find(sep, start);
    if (at == std::string_view::npos) at = s.size();
    out.emplace_back(s.substr(start, at - start));
    start = at + 1;
  }
  return out;
}

// Unlike Split, drops empty pieces: any run of whitespace, newlines included, is one separator.
std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> out;
  std::string word;
  for (char c : s) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!word.empty()) out.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it is cleared before the next word is
      // built in it.
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) out.push_back(std::move(word));
  return out;
}

// A path without '/' is returned whole, since find then gives npos.
std::string FirstComponent(std::string_view path) { return std::string(path.substr(0, path.find('/'))); }

// Works on the text alone: "a/../b" becomes "b" whether or not either exists, and symbolic links
// are not followed.
std::string Normal(const std::string& p) { return fs::path(p).lexically_normal().generic_string(); }

// A normalised path that leaves the repository (or names none of it).
bool Escapes(const std::string& n) { return n.empty() || n == "." || StartsWith(n, "..") || n.front() == '/'; }

// Comments and raw-string bodies become spaces (newlines kept), so that only
// real directives are left at line starts. Ordinary literals cannot span
// lines, so they are left as they are: a quoted include is one of them.
std::string WithoutCommentsAndRawStrings(std::string_view s) {
  // The copy keeps the length of the source and every newline, so line numbers in it are those of
  // the file. Decisions read `s` and only `out` is blanked, so blanking never affects the scan.
  std::string out(s);
  auto blank = [&](std::size_t i) {
    if (out[i] != '\n') out[i] = ' ';
  };
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    char c = s[i];
    if (c == '/' && i + 1 < n && s[i + 1] == '/') {
      while (i < n && s[i] != '\n') blank(i++);
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      blank(i++);
      blank(i++);
      while (i < n && !(s[i] == '*' && i + 1 < n && s[i + 1] == '/')) blank(i++);
      // The bound on i covers a comment that is never closed: it is blanked up to the end of the
      // text.
      for (int k = 0; k < 2 && i < n; ++k) blank(i++);
    } else if (c == '"' && i > 0 && s[i - 1] == 'R') {
      // Walks back to the start of the identifier that ends in R, to tell a raw string's prefix
      // from a longer name. In u8R"(x)" the part before R is "u8", an encoding prefix, so the
      // literal is raw.
      std::size_t start = i - 1;
      while (start > 0 && IsIdentChar(s[start - 1])) --start;
      std::string_view prefix = s.substr(start, i - 1 - start);
      if (prefix != "" && prefix != "u8" && prefix != "u" && prefix != "U" && prefix != "L") {
        ++i;  // an identifier ending in R, then an ordinary literal
        continue;
      }
      std::size_t open = s.find('(', i);
      if (open == std::string_view::npos) return out;
      // The closing mark repeats the delimiter found between the quote and the parenthesis.
      // R"x(a)b)x" has the delimiter x, so the search is for )x" and the earlier ) does not end
      // the string. A string with no closing mark runs to the end of the text.
      std::string close = ")" + std::string(s.substr(i + 1, open - i - 1)) + "\"";
      std::size_t end = s.find(close, open);
      end = end == std::string_view::npos ? n : end + close.size();
      for (; i < end; ++i) blank(i);
    } else if (c == '"' || c == '\'') {
      // A quote after a digit inside a number is a digit separator (1'000).
      if (c == '\'' && i > 0 && std::isalnum(static_cast<unsigned char>(s[i - 1]))) {
        // Goes back to the start of the whole token, as the character before the quote is not
        // enough. For 1'000 the token starts with '1', so the quote is a separator; for u'a' it
        // starts with 'u', so the quote opens a character literal.
        std::size_t start = i;
        while (start > 0 && (IsIdentChar(s[start - 1]) || s[start - 1] == '\'')) --start;
        if (std::isdigit(static_cast<unsigned char>(s[start]))) {
          ++i;
          continue;
        }
      }
      ++i;
      while (i < n && s[i] != c && s[i] != '\n') i += (s[i] == '\\' && i + 1 < n) ? 2 : 1;
      if (i < n && s[i] == c) ++i;
    } else {
      ++i;
    }
  }
  return out;
}

// A third-party library, recognised by how its headers are spelt.
struct Library {
  std::string_view name;
  // Compared, case included, with the start of the include as written, so "SDL" matches both SDL.h
  // and SDL2/SDL.h.
  std::string_view prefix;
  bool textParser;  // may also be used by the data module's readers
};

constexpr std::array<Library, 11> kLibraries = {{
    {"SDL2", "SDL", false},  // SDL.h, SDL_image.h, SDL2/SDL.h
    {"Box2D", "box2d/", false},
    {"libcurl", "curl/", false},
    {"SQLite", "sqlite3", false},
    {"stb", "stb", false},  // stb/stb_vorbis.h, stb_image.h
    {"cpp-httplib", "httplib.h", false},
    {"GoogleTest", "gtest/", false},
    {"GoogleMock", "gmock/", false},
    {"Google Benchmark", "benchmark/", false},
    {"pugixml", "pugi", true},
    {"nlohmann-json", "nlohmann/", true},
}};

// The first matching row wins. Null means that no row matches, as for standard headers, and Judge
// then lets the include pass. The pointer refers to the constant table and stays valid.
const Library* ThirdParty(std::string_view include) {
  for (const Library& lib : kLibraries)
    if (StartsWith(include, lib.prefix)) return &lib;
  return nullptr;
}

// Outer code may include inner code, never the other way.
int Rank(std::string_view area) {
  // A greater number is further out. The -1 for any other folder is never greater than a layer's
  // rank, so tests/ and tools/ need their own test in Judge.
  if (area == "engine") return 0;
  if (area == "game") return 1;
  if (area == "content") return 2;
  if (area == "app") return 3;
  return -1;
}

// `ok` tells whether the file could be opened, which an empty result alone does not, since an
// empty file gives the same text. Binary mode keeps the bytes as they are.
std::string ReadFile(const fs::path& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The comparison is case-sensitive, and files with other extensions are never scanned.
bool IsSource(const fs::path& p) {
  std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl";
}

}  // namespace

std::vector<IncludeLine> ScanIncludes(std::string_view source) {
  std::vector<IncludeLine> out;
  // Must come before the split into lines: a comment or raw string can cover several lines, and an
  // #include inside it would otherwise be found.
  const std::string text = WithoutCommentsAndRawStrings(source);
  int lineNo = 0;
  for (const std::string& line : Split(text, '\n')) {
    ++lineNo;
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') continue;
    i = line.find_first_not_of(" \t", i + 1);
    // Only the first seven letters are compared. #include_next gets past this test, but the next
    // visible character is then '_', so the delimiter test below drops it, as it does an include
    // whose target is a macro.
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) continue;
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (line[i] != '<' && line[i] != '"')) continue;
    const char close = line[i] == '<' ? '>' : '"';
    std::size_t end = line.find(close, i + 1);
    if (end == std::string::npos) continue;
    // For `#  include "a/b.h"`, i is at the opening quote and end at the closing one, so the
    // target is a/b.h without its quotes.
    out.push_back({lineNo, line.substr(i + 1, end - i - 1), close == '>'});
  }
  return out;
}

std::vector<EngineModule> ParseEngineModules(std::string_view cmake, std::vector<std::string>& problems) {
  std::string text;
  // Removes CMake comments but gives each line its newline back, so that counting newlines further
  // down still gives the line in the file.
  for (const std::string& line : Split(cmake, '\n')) text += line.substr(0, line.find('#')) + "\n";

  std::vector<EngineModule> modules;
  std::map<std::string, std::string> folderOwner;
  const std::string call = "eng_module(";
  for (std::size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
    // Skips names that merely end in the same letters, such as my_eng_module(.
    if (at > 0 && IsIdentChar(text[at - 1])) continue;
    // The first ')' ends the call, so arguments with parentheses of their own are not supported.
    // An unclosed call ends the parsing, and the modules read so far are kept.
    std::size_t end = text.find(')', at);
    if (end == std::string::npos) break;
    EngineModule m;
    m.line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    std::vector<std::string> words = Words(std::string_view(text).substr(at + call.size(), end - at - call.size()));
    if (words.empty()) continue;
    m.name = words[0];
    // The list that the words after a keyword go to; null drops them. `eng_module(render FOLDERS
    // render gfx DEPS eng_base PRIVATE_DEPS SDL2)` gives the folders render and gfx and the
    // dependency base, while SDL2 is dropped.
    std::vector<std::string>* into = nullptr;
    for (std::size_t i = 1; i < words.size(); ++i) {
      const std::string& w = words[i];
      if (w == "FOLDERS") into = &m.folders;
      else if (w == "DEPS") into = &m.deps;
      else if (w == "PRIVATE_DEPS" || w == "PUBLIC_LIBS") into = nullptr;
      else if (into == &m.deps && !StartsWith(w, "eng_"))
        problems.push_back("engine/CMakeLists.txt:" + std::to_string(m.line) + ": module " + m.name + " lists " + w +
                           " in DEPS, which holds engine modules only (third-party libraries go in PRIVATE_DEPS)");
      else if (into == &m.deps) m.deps.push_back(w.substr(4));
      else if (into) into->push_back(w);
    }
    if (m.folders.empty()) m.folders.push_back(m.name);
    for (const std::string& dep : m.deps) {
      // The module itself is not in `modules` yet, so one that names itself in DEPS is reported
      // too. The entry stays in deps, but the IncludeRules constructor looks only at earlier
      // modules and so grants nothing for it.
      bool earlier = std::any_of(modules.begin(), modules.end(), [&](const EngineModule& e) { return e.name == dep; });
      if (!earlier)
        problems.push_back("engine/CMakeLists.txt:" + std::to_string(m.line) + ": module " + m.name +
                           " depends on eng_" + dep +
                           ", which is not listed before it (a module may use only earlier modules)");
    }
    for (const std::string& f : m.folders) {
      // emplace leaves an existing entry alone, so the first claimant remains the owner.
      // ModuleOfFolder agrees with this, as it also returns the first match.
      auto [it, fresh] = folderOwner.emplace(f, m.name);
      if (!fresh)
        problems.push_back("engine/CMakeLists.txt:" + std::to_string(m.line) + ": folder " + f + " is claimed by " +
                           it->second + " and " + m.name);
    }
    // A module with problems is still added: later modules may depend on it and would otherwise be
    // reported as well. The move comes last because the messages above use m.name.
    modules.push_back(std::move(m));
  }
  if (modules.empty()) problems.push_back("engine/CMakeLists.txt: no eng_module() calls found");
  return modules;
}

// Puts the delimiters back, as ScanIncludes stored the target without them.
std::string Describe(const Violation& v) {
  std::string inc = v.angled ? "<" + v.include + ">" : "\"" + v.include + "\"";
  return v.file + ":" + std::to_string(v.line) + ": #include " + inc + ": " + v.reason;
}

std::vector<KnownViolation> ParseKnownViolations(std::string_view text, std::vector<std::string>& problems) {
  std::vector<KnownViolation> out;
  int lineNo = 0;
  for (const std::string& raw : Split(text, '\n')) {
    ++lineNo;
    // The comment is cut first, so a line holding nothing but a comment has no words and is
    // skipped without a problem.
    std::vector<std::string> words = Words(raw.substr(0, raw.find('#')));
    if (words.empty()) continue;
    if (words.size() != 2) {
      problems.push_back("known violations line " + std::to_string(lineNo) + ": expected \"<file> <include>\"");
      continue;
    }
    out.push_back({words[0], words[1], lineNo});
  }
  return out;
}

struct IncludeRules::Target {
  // Every in-repository path has been through Normal, so Judge can rely on its first component.
  std::string path;  // repository-relative when inRepo, else as written
  bool inRepo = false;
};

IncludeRules::IncludeRules(std::vector<EngineModule> modules, Exists exists)
    : modules_(std::move(modules)), exists_(std::move(exists)) {
  // Taken from the member, as the `modules` parameter has been moved from by now.
  const std::size_t n = modules_.size();
  reaches_.assign(n, std::vector<bool>(n, false));
  // Modules come in dependency order, so each one's earlier DEPS are complete.
  for (std::size_t m = 0; m < n; ++m) {
    reaches_[m][m] = true;
    // Copying a dependency's whole row makes the rule transitive. With base, render (DEPS base)
    // and scene (DEPS render), the row of render already holds base when scene takes it over, so
    // scene reaches all three. A table out of order would lose such indirect links.
    for (const std::string& dep : modules_[m].deps) {
      for (std::size_t d = 0; d < m; ++d) {
        if (modules_[d].name != dep) continue;
        for (std::size_t k = 0; k < n; ++k)
          if (reaches_[d][k]) reaches_[m][k] = true;
      }
    }
  }
}

// Returns the module's index in listed order, which is also its index in reaches_, or -1 when no
// module lists the folder.
int IncludeRules::ModuleOfFolder(std::string_view folder) const {
  for (std::size_t m = 0; m < modules_.size(); ++m)
    for (const std::string& f : modules_[m].folders)
      if (f == folder) return static_cast<int>(m);
  return -1;
}

// engine/include/eng/<folder>/..., engine/src/<folder>/..., engine/backends/<backend>/<folder>/...
int IncludeRules::ModuleOfEngineFile(const std::string& path) const {
  std::vector<std::string> parts = Split(path, '/');
  // Zero serves as "no known layout", since part 0 is the top-level folder and never a module
  // folder.
  std::size_t folder = 0;
  if (parts.size() >= 4 && parts[1] == "include" && parts[2] == "eng") folder = 3;
  else if (parts.size() >= 3 && parts[1] == "src") folder = 2;
  else if (parts.size() >= 4 && parts[1] == "backends") folder = 3;
  if (folder == 0 || folder + 1 >= parts.size()) return -1;
  return ModuleOfFolder(parts[folder]);
}

std::string IncludeRules::PlacementProblem(const std::string& file) const {
  if (FirstComponent(file) != "engine" || ModuleOfEngineFile(file) >= 0) return {};
  return file + ": in no module's folder (engine/CMakeLists.txt): nothing builds or owns it";
}

// Tries the meanings of an include in a fixed order, and the first that fits wins: beside the
// including file, the public eng/ headers, the engine's private paths, the top-level folders. What
// is left is returned as written and counts as outside the repository. Several branches do not ask
// whether the file exists, so a mistyped path is still judged by the layer it names.
IncludeRules::Target IncludeRules::Resolve(const std::string& file, const IncludeLine& include) const {
  const std::string& t = include.target;
  if (!include.angled) {
    // From engine/src/render/a.cpp, "../base/b.h" gives engine/src/render/../base/b.h, normalised
    // to engine/src/base/b.h. Without the normalising, the module would be read as render.
    std::string sibling = Normal(fs::path(file).parent_path().generic_string() + "/" + t);
    // "./x" and "../x" can only mean the including file's folder.
    if (!Escapes(sibling) && (StartsWith(t, ".") || exists_(sibling))) return {sibling, true};
  }
  if (StartsWith(t, "eng/")) return {Normal("engine/include/" + t), true};
  std::vector<std::string> parts = Split(t, '/');
  if (FirstComponent(file) == "engine") {
    // The engine's own include paths: engine/src and engine/backends.
    for (const char* base : {"engine/src/", "engine/backends/"})
      if (exists_(base + t)) return {Normal(base + t), true};
    // A private header of a module ("app/app_platform.h" is the engine's,
    // not the top-level app/), then the top-level folders, then a backend's.
    if (parts.size() >= 2 && ModuleOfFolder(parts[0]) >= 0) return {Normal("engine/src/" + t), true};
    // For "sdl/render/x.h", parts[1] is a module's folder and parts[0] is no top-level area, so
    // the path becomes engine/backends/sdl/render/x.h. The tests on parts[0] leave "game/..." and
    // "tools/..." to the step below.
    if (parts.size() >= 3 && Rank(parts[0]) < 0 && parts[0] != "tests" && parts[0] != "tools" &&
        ModuleOfFolder(parts[1]) >= 0)
      return {Normal("engine/backends/" + t), true};
  }
  const std::string top = parts[0];
  if (parts.size() >= 2 && (Rank(top) >= 0 || top == "tests" || top == "tools")) {
    std::string n = Normal(t);
    if (!Escapes(n)) return {n, true};
  }
  return {t, false};
}

// Returns the reason the include is not allowed, or an empty string when it is. The order of the
// tests counts: each later one relies on the cases already settled above it.
std::string IncludeRules::Judge(const std::string& file, const Target& target, const IncludeLine& include) const {
  // The facade is app/'s window into tools/, so it is held to app/'s rules.
  const std::string area = file == kAppFacade ? "app" : FirstComponent(file);
  if (!target.inRepo) {
    const Library* lib = ThirdParty(include.target);
    if (!lib || StartsWith(file, "engine/backends/")) return {};
    // The `>= 0` is needed: without a data module the lookup gives -1, which would equal the -1 of
    // any file outside the module folders and open the parsers to it.
    if (lib->textParser && ModuleOfEngineFile(file) >= 0 && ModuleOfEngineFile(file) == ModuleOfFolder("data"))
      return {};
    return std::string(lib->name) + " is a third-party library: only engine/backends/ may include it" +
           (lib->textParser ? " (and the data module's readers; elsewhere use eng/data/)" : "");
  }
  const std::string to = FirstComponent(target.path);
  // Must precede the next test, which would refuse the facade because it lies in tools/.
  if (area == "app" && target.path == kAppFacade) return {};
  if (to == "tests" || to == "tools") return area + "/ must not include " + to + "/";
  // For content including app, 3 > 2 is refused; for app including game, 1 > 3 is false and the
  // include goes on to the remaining tests.
  if (Rank(to) > Rank(area)) {
    if (area == "engine") return "the engine knows nothing of the game: it must not include " + to + "/";
    return area + "/ must not include " + to +
           "/ (each layer includes only those under it: app > content > game > engine)";
  }
  if (to != "engine") return {};
  if (area != "engine") {
    if (StartsWith(target.path, "engine/include/")) return {};
    return "engine internals (" + target.path + "): outside the engine include only engine/include/eng/";
  }
  // Both files are in engine/ from here on. Where one of them belongs to no module there is no row
  // to consult, so nothing is said here; PlacementProblem reports such an including file.
  int m = ModuleOfEngineFile(file), n = ModuleOfEngineFile(target.path);
  if (m < 0 || n < 0 || reaches_[static_cast<std::size_t>(m)][static_cast<std::size_t>(n)]) return {};
  const std::string& from = modules_[static_cast<std::size_t>(m)].name;
  const std::string& of = modules_[static_cast<std::size_t>(n)].name;
  // Only the wording differs. A later module cannot simply be added to DEPS, as the order forbids
  // it, whereas an earlier one can. n == m never gets here, because every module reaches itself.
  if (n > m) return "module " + from + " must not include " + of + ", a later module (order in engine/CMakeLists.txt)";
  return "module " + from + " must not include " + of + ": not among its DEPS in engine/CMakeLists.txt";
}

// Violations come out in source order, and an include that appears twice in the file is reported
// twice.
std::vector<Violation> IncludeRules::Check(const std::string& file, std::string_view source) const {
  std::vector<Violation> out;
  for (const IncludeLine& inc : ScanIncludes(source)) {
    std::string reason = Judge(file, Resolve(file, inc), inc);
    if (!reason.empty()) out.push_back({file, inc.line, inc.target, inc.angled, std::move(reason)});
  }
  return out;
}

Report CheckTree(const fs::path& root, const fs::path& knownViolations) {
  Report report;
  bool ok = false;
  std::string cmake = ReadFile(root / "engine" / "CMakeLists.txt", ok);
  // Without the module table no engine include can be judged, so the check stops here with this
  // one problem and no files counted.
  if (!ok) {
    report.problems.push_back("cannot read " + (root / "engine" / "CMakeLists.txt").string());
    return report;
  }
  std::vector<EngineModule> modules = ParseEngineModules(cmake, report.problems);
  // Has to run before the table is moved into IncludeRules below. A folder may exist in only one
  // of the two places, for a module with only private or only public files.
  for (const EngineModule& m : modules) {
    for (const std::string& f : m.folders) {
      std::error_code ec;
      if (!fs::is_directory(root / "engine" / "src" / f, ec) &&
          !fs::is_directory(root / "engine" / "include" / "eng" / f, ec))
        report.problems.push_back("engine/CMakeLists.txt:" + std::to_string(m.line) + ": module " + m.name +
                                  " lists folder " + f +
                                  ", which exists neither in engine/src nor in engine/include/eng");
    }
  }

  std::vector<KnownViolation> known;
  std::string knownName;
  if (!knownViolations.empty()) {
    knownName = knownViolations.lexically_relative(root).generic_string();
    // A list outside the repository is named by its full path in messages, one inside by its path
    // from the root.
    if (knownName.empty() || StartsWith(knownName, "..")) knownName = knownViolations.string();
    std::string text = ReadFile(knownViolations, ok);
    // The check goes on with an empty list, so every violation is then reported along with this
    // problem.
    if (!ok) report.problems.push_back("cannot read " + knownViolations.string());
    std::vector<std::string> listProblems;
    known = ParseKnownViolations(text, listProblems);
    for (std::string& p : listProblems) report.problems.push_back(knownName + ": " + p);
  }
  // Counts the matches of each entry, with the same index as `known`; a zero at the end marks a
  // stale entry.
  std::vector<int> knownHits(known.size(), 0);

  // `rules` keeps this lambda, which refers to `root`, so it must not outlive this call. The
  // error_code overload makes a path that cannot be examined count as not there instead of
  // throwing.
  IncludeRules rules(std::move(modules), [&](const std::string& p) {
    std::error_code ec;
    return fs::is_regular_file(root / p, ec);
  });
  std::vector<std::string> files;
  for (const char* area : {"engine", "game", "content", "app"}) {
    std::error_code ec;
    if (!fs::is_directory(root / area, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(root / area, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file(ec) && IsSource(it->path()))
        files.push_back(it->path().lexically_relative(root).generic_string());
  }
  std::error_code facadeEc;
  // tools/ is not among the areas walked above, so the facade is added by hand to have its own
  // includes checked.
  if (fs::is_regular_file(root / std::string(kAppFacade), facadeEc)) files.emplace_back(kAppFacade);
  // Directory iteration has no specified order; sorting makes the report the same from run to run.
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    ++report.filesChecked;
    if (std::string p = rules.PlacementProblem(file); !p.empty()) report.problems.push_back(p);
    std::string text = ReadFile(root / file, ok);
    if (!ok) {
      report.problems.push_back("cannot read " + file);
      continue;
    }
    for (Violation& v : rules.Check(file, text)) {
      // The line number is not compared, so an entry still holds when edits move the include, and
      // it covers repeats of that include in the same file.
      auto k = std::find_if(known.begin(), known.end(),
                            [&](const KnownViolation& e) { return e.file == v.file && e.include == v.include; });
      if (k != known.end()) ++knownHits[static_cast<std::size_t>(k - known.begin())];
      else report.violations.push_back(std::move(v));
    }
  }
  // An entry without a match fails the check, so the list has to shrink as violations are removed.
  // A duplicate entry is reported too, since find_if always stops at the first.
  for (std::size_t i = 0; i < known.size(); ++i)
    if (knownHits[i] == 0)
      report.problems.push_back(knownName + ":" + std::to_string(known[i].line) + ": " + known[i].file +
                                " no longer breaks a rule with " + known[i].include + ": remove the entry");
  return report;
}

std::vector<std::string> CheckIncludeDirectories(const fs::path& compileCommands, const fs::path& root,
                                                 const fs::path& buildDir) {
  std::vector<std::string> problems;
  bool ok = false;
  std::string text = ReadFile(compileCommands, ok);
  if (!ok) return {"cannot read " + compileCommands.string()};
  // With exceptions turned off, malformed text gives a discarded value, which is not an array and
  // so ends in the message below.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_array()) return {compileCommands.string() + ": not a JSON array of compile commands"};

  // Paths are compared as text further down, so both sides must first be absolute and free of
  // links and "..". The weak form also accepts paths that do not exist yet.
  const fs::path base = fs::weakly_canonical(root);
  const fs::path build = fs::weakly_canonical(buildDir);
  // Compares whole components, not characters: /r/build2 relative to /r/build is "../build2" and
  // so outside, though the strings share a prefix. The directory itself gives "." and counts as
  // inside.
  auto inside = [](const fs::path& p, const fs::path& dir) {
    auto rel = p.lexically_relative(dir).generic_string();
    return !rel.empty() && !StartsWith(rel, "..");
  };
  // Holds area and directory together, so a flag shared by all the files of an area gives one
  // problem, named after the first file that has it.
  std::set<std::string> reported;
  for (const nlohmann::json& entry : doc) {
    if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) continue;
    fs::path dir = entry.value("directory", std::string());
    fs::path file = entry["file"].get<std::string>();
    if (file.is_relative()) file = dir / file;
    file = fs::weakly_canonical(file);
    if (!inside(file, base)) continue;
    const std::string rel = file.lexically_relative(base).generic_string();
    const std::string area = FirstComponent(rel);
    // Leaves out engine/, with rank 0, and everything that is no layer, with -1. Only game/,
    // content/ and app/ are held to this rule.
    if (Rank(area) <= 0) continue;
    // The JNI binding of the native bridge is the game's one platform binding:
    // it needs the JDK's jni.h, and nothing else in game/ may see it.
    if (StartsWith(rel, "game/native/android/")) continue;

    std::vector<std::string> args;
    // A compile command comes either as a list of arguments or as one string; the list is
    // preferred, as it needs no splitting.
    if (entry.contains("arguments") && entry["arguments"].is_array()) {
      for (const auto& a : entry["arguments"])
        if (a.is_string()) args.push_back(a.get<std::string>());
    } else if (entry.contains("command") && entry["command"].is_string()) {
      for (std::string w : Words(entry["command"].get<std::string>())) {
        if (w.size() >= 2 && w.front() == '"' && w.back() == '"') w = w.substr(1, w.size() - 2);
        args.push_back(std::move(w));
      }
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
      std::string includeDir;
      for (const char* flag : {"-isystem", "-iquote", "-idirafter", "-I"}) {
        if (!StartsWith(args[i], flag)) continue;
        // Takes both spellings: "-Ifoo" carries its value, while "-I" "foo" takes the next
        // argument and moves i past it, so that the value is not read as a flag. A flag at the
        // very end gives an empty value and is skipped below.
        includeDir = args[i].size() > std::string_view(flag).size() ? args[i].substr(std::string_view(flag).size())
                     : i + 1 < args.size()                          ? args[++i]
                                                                    : "";
        break;
      }
      if (includeDir.empty()) continue;
      fs::path p = fs::path(includeDir).is_relative() ? dir / includeDir : fs::path(includeDir);
      p = fs::weakly_canonical(p);
      // The root and engine/include must match exactly. Accepting everything under the root would
      // let engine/src through, and with it the engine's private headers.
      if (p == base || p == base / "engine" / "include" || p == build || inside(p, build)) continue;
      if (!reported.insert(area + " " + p.string()).second) continue;
      problems.push_back(
          rel + ": include directory " + p.string() + " reaches " + area +
          "/ (only the repository root and engine/include may; third-party headers stay behind the engine)");
    }
  }
  return problems;
}

}  // namespace nautilo::include_check
