/*
 * Checks that the names used in C++ sources and XML tables stand for something that exists: a
 * baked file, a registered definition, a table record or a narration line. Names from the sources
 * are collected as expressions, then resolved to plain text and split into definitions and uses,
 * while XML attributes go straight to the uses. Checking starts when both sets are complete, since
 * a name may be used in a file scanned before the one that defines it. Problems collect in one
 * report, which is sorted and stripped of repeats at the end, and one bad name does not stop the
 * rest.
 */
#include "content_checker.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>
#include <tuple>

#include "cpp_lexer.h"
#include "eng/data/xml_table.h"
#include "narration_lines.h"

namespace nautilo::content_check {

namespace fs = std::filesystem;

namespace {

// The match is exact, dot and case included, so a file ending in .CPP is not scanned.
const std::set<std::string>& SourceExtensions() {
  static const std::set<std::string> exts{".h", ".hh", ".hpp", ".inl", ".ipp", ".c", ".cc", ".cpp", ".cxx"};
  return exts;
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

std::string Join(const std::vector<std::string>& parts, const std::string& sep) {
  std::string out;
  for (const std::string& p : parts) {
    if (!out.empty()) out += sep;
    out += p;
  }
  return out;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CheckError(path.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Why the engine would refuse `path` as a resource path (eng::Resources::CheckPath), or "".
std::string PathProblem(const std::string& path) {
  if (path.find('\0') != std::string::npos) return "it holds a NUL byte";
  if (path.find('\\') != std::string::npos) return "it holds a backslash (resource paths use '/')";
  if (!path.empty() && path[0] == '/') return "it is absolute (resource paths are relative to the asset root)";
  size_t start = 0;
  // The <= lets a path that ends in a slash run once more on an empty last segment, where the
  // search finds no slash and the loop ends.
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // A whole segment has to match: a/../b is refused, while a..b/c passes.
    if (segment == "..") return "it has a \"..\" segment, which could leave the asset root";
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return "";
}

// present and readable are kept apart so that CheckRecord can tell a table that does not exist
// from one that cannot be read. The record pointers in byKey point into the tables held by
// Checker::xml_ and are valid as long as those are.
struct TableData {
  std::string file;  // repository-relative
  bool present = false;
  bool readable = false;
  std::map<std::string, const eng::XmlRecord*, std::less<>> byKey;
};

// Holds the state of a single run. Go calls the collecting, resolving and checking steps in order,
// and they pass their results on through the members at the end of the class.
class Checker {
public:
  Checker(const CheckOptions& options, const ReferenceRegistry& registry) : opt_(options), reg_(registry) {}

  // The order matters. Resolve needs the constants of all files, and it checks narration keys as
  // it meets definitions, so the sources and the narration lines come first. Check asks which
  // names are defined, so it has to wait until Resolve has gone through everything found.
  CheckReport Go() {
    if (!fs::is_directory(opt_.repo)) throw CheckError(opt_.repo.string() + ": no such repository folder");
    if (!fs::is_directory(opt_.assets))
      throw CheckError(opt_.assets.string() +
                       ": no such asset folder; build the nautilo_assets target first or pass --assets");
    ScanSources();
    ReadXmlReferences();
    LoadTables();
    narration_ = NarrationLines::Load(opt_.repo / "assets/voice/lines.tsv");
    Resolve();
    for (const Ref& r : refs_) Check(r);
    Finish();
    // Moves the report out, so a Checker is good for one run.
    return std::move(report_);
  }

private:
  // A use that still has to be checked, with its name in final form. Definitions do not become a
  // Ref; they go to defined_.
  struct Ref {
    ReferenceKind kind;
    bool folder;
    std::string name;
    Site site;
    std::string via;
  };

  // --- collecting --------------------------------------------------------

  void ScanSources() {
    const SourceScanner scanner(reg_);
    for (const std::string& top : reg_.scan) {
      const fs::path dir = opt_.repo / top;
      if (!fs::is_directory(dir)) continue;
      std::vector<fs::path> files;
      std::error_code ec;
      for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end; it != end;
           it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file() && SourceExtensions().count(it->path().extension().string()))
          files.push_back(it->path());
      }
      // Directory order is unspecified; sorting makes the order of the --list and --verbose output
      // repeatable.
      std::sort(files.begin(), files.end());
      for (const fs::path& file : files) {
        // Sites carry paths relative to the repository, and ResolveConstant compares them, so the
        // same form has to be used throughout.
        const std::string rel = fs::relative(file, opt_.repo).generic_string();
        ScanResult scanned = scanner.Scan(Lex(ReadFile(file)), rel, top);
        for (FoundName& n : scanned.names) found_.push_back(std::move(n));
        for (FoundConstant& c : scanned.constants) constants_.push_back(std::move(c));
        ++report_.filesScanned;
      }
    }
    // Registry constants take part in the lookup like scanned ones. The qualified name is split
    // into parts because ResolveConstant matches part by part, and the final false makes the
    // constant visible from all files.
    for (const ConstantRule& c : reg_.constants) {
      std::vector<std::string> name = ParseFunctionName(c.name).qualifiers;
      name.push_back(ParseFunctionName(c.name).name);
      constants_.push_back({std::move(name), c.value, {reg_.source, c.line}, false});
    }
  }

  // The table assets/xml/<name>.xml, read once; nullptr when absent or broken
  // (broken: reported).
  const eng::XmlTable* Table(const std::string& name) {
    // An empty optional is cached as well, so a broken table is reported once, even when several
    // rules ask for it.
    auto it = xml_.find(name);
    if (it != xml_.end()) return it->second ? &*it->second : nullptr;
    const std::string rel = "assets/xml/" + name + ".xml";
    std::optional<eng::XmlTable> table;
    if (fs::exists(opt_.repo / rel)) {
      try {
        table = eng::XmlTable::Load(opt_.repo / rel);
        // The repository-relative path replaces the source, so that findings name the file in the
        // same form as those from C++ files.
        table->source = rel;
        for (eng::XmlRecord& r : table->records) r.source = rel;
      } catch (const std::exception& e) {
        Report({rel, 0}, ReferenceKind::Xml, name, "cannot read " + rel + ": " + e.what());
      }
    }
    // The table is moved to its final place before a pointer to it is handed out. Map nodes do not
    // move, so pointers into its records survive later insertions.
    const auto pos = xml_.emplace(name, std::move(table)).first;
    return pos->second ? &*pos->second : nullptr;
  }

  // Attribute values are plain text already, so they skip Resolve and go into refs_ directly, and
  // also into the list of checked names that Resolve fills for the sources.
  void ReadXmlReferences() {
    for (const XmlRule& rule : reg_.xml) {
      const eng::XmlTable* table = Table(rule.table);
      if (!table) continue;  // a table that does not exist names nothing
      for (const eng::XmlRecord& record : table->records) {
        const std::string* value = record.Find(rule.attribute);
        // An absent or empty attribute is taken as no reference and is not reported.
        if (!value || value->empty()) continue;
        const std::string key = record.GetOr("key", "");
        std::string via = rule.attribute + " of " + record.element;
        if (!key.empty()) via += " " + Quote(key);
        refs_.push_back({rule.kind, false, *value, {table->source, record.line}, via});
        report_.checked.push_back({{table->source, record.line}, rule.kind, false, false, *value, via});
      }
    }
  }

  void LoadTables() {
    for (const TableRule& rule : reg_.tables) {
      // Creates the entry even when the file turns out to be absent, so CheckRecord finds its name
      // and its present flag.
      TableData& data = tables_[rule.kind];
      data.file = "assets/xml/" + rule.file + ".xml";
      data.present = fs::exists(opt_.repo / data.file);
      const eng::XmlTable* table = Table(rule.file);
      if (!table) continue;
      data.readable = true;
      const std::string what(KindName(rule.kind));
      for (const eng::XmlRecord& record : table->records) {
        const std::string* key = record.Find("key");
        // A record without a key is reported and left out of byKey; the rest of the table is still
        // indexed.
        if (!key || key->empty()) {
          Report({data.file, record.line}, rule.kind, "",
                 "<" + record.element + "> has no key: the game refuses the whole of " + data.file);
          continue;
        }
        // emplace keeps the first record of a repeated key, so lookups use that one, and the
        // message can give its line.
        auto [it, inserted] = data.byKey.emplace(*key, &record);
        if (!inserted)
          Report({data.file, record.line}, rule.kind, *key,
                 "duplicate " + what + " key " + Quote(*key) + " (first on line " + std::to_string(it->second->line) +
                     "): the game refuses the whole of " + data.file);
      }
    }
  }

  // --- resolving ---------------------------------------------------------

  std::optional<std::string> ResolveConstant(const NameExpr& e, const std::string& file, std::string& why) const {
    std::vector<const FoundConstant*> matches;
    for (const FoundConstant& c : constants_) {
      // A file-local constant counts only for uses in its own file.
      if (c.fileLocal && c.site.file != file) continue;
      // A constant with fewer name parts than were written cannot match, and skipping it keeps the
      // backwards comparison below within its parts.
      if (c.name.size() < e.constantName.size()) continue;
      // Compares from the last part backwards, so the written name may leave out leading
      // qualifiers: B::kFish matches A::B::kFish but not A::C::kFish.
      if (std::equal(e.constantName.rbegin(), e.constantName.rend(), c.name.rbegin())) matches.push_back(&c);
    }
    const std::string written = Join(e.constantName, "::");
    auto distinct = [](const std::vector<const FoundConstant*>& list) {
      std::set<std::string> values;
      for (const FoundConstant* c : list) values.insert(c->value);
      return values;
    };
    if (matches.empty()) {
      why = "no string constant " + written + " is known (a variable or an expression?)";
      return std::nullopt;
    }
    // Values are compared, not constants: two constants of the same name and the same value leave
    // nothing to decide.
    if (auto values = distinct(matches); values.size() == 1) return *values.begin();
    // Several constants of that name: the one of this file or of its header.
    const std::string stem = fs::path(file).replace_extension().generic_string();
    std::vector<const FoundConstant*> near;
    for (const FoundConstant* c : matches)
      if (fs::path(c->site.file).replace_extension().generic_string() == stem) near.push_back(c);
    if (auto values = distinct(near); values.size() == 1) return *values.begin();
    why = "constants named " + written + " have different values; qualify the name";
    return std::nullopt;
  }

  // Turns each found expression into a final name. Literals are used as they stand and constants
  // are looked up; anything else is listed as unchecked, which is not counted as a problem.
  void Resolve() {
    for (const FoundName& f : found_) {
      std::string value;
      if (f.expr.form == NameExpr::Form::Literal) {
        value = f.expr.value;
      } else if (f.expr.form == NameExpr::Form::Constant) {
        std::string why;
        auto resolved = ResolveConstant(f.expr, f.site.file, why);
        if (!resolved) {
          report_.unchecked.push_back({f.site, f.kind, f.via, f.expr.text, why});
          // Counted per kind, so that a later "missing" message can say that a definition may be
          // hidden behind a variable.
          if (f.defines) ++uncheckedDefinitions_[f.kind];
          continue;
        }
        value = *resolved;
      } else {
        report_.unchecked.push_back({f.site, f.kind, f.via, f.expr.text, "not a literal"});
        if (f.defines) ++uncheckedDefinitions_[f.kind];
        continue;
      }
      // The value takes the place of the {} in the rule's pattern: Art/{} with fish gives
      // Art/fish. The pattern has to hold a {}, because both cuts are measured from it.
      const size_t at = f.pattern.find("{}");
      std::string name = f.pattern.substr(0, at) + value + f.pattern.substr(at + 2);
      // Recorded before the branches below, as the last one moves the name away.
      report_.checked.push_back({f.site, f.kind, f.folder, f.defines, name, f.via});
      if (f.defines) {
        // A name defined in several places keeps its first site; that is not reported as a
        // duplicate.
        defined_[f.kind].emplace(name, f.site);
        if (f.kind == ReferenceKind::AudioKey) CheckNarrationIfNarration(name, f.site);
      } else {
        refs_.push_back({f.kind, f.folder, std::move(name), f.site, f.via});
      }
    }
  }

  // --- checking ----------------------------------------------------------

  void Report(const Site& site, ReferenceKind kind, const std::string& name, const std::string& message) {
    report_.missing.push_back({site, kind, name, message});
  }

  // One of the extensions is enough. Errors from the file system go into ec and count as not
  // found, so one bad path does not end the run.
  bool FileExists(const std::string& path, const std::vector<std::string>& exts) const {
    std::error_code ec;
    for (const std::string& ext : exts)
      if (fs::is_regular_file(opt_.assets / (path + ext), ec)) return true;
    return false;
  }

  // Searches the folder and everything below it for a file with one of the extensions. An empty
  // folder name means the asset root.
  bool FolderHolds(const std::string& folder, const std::vector<std::string>& exts) const {
    const fs::path dir = folder.empty() ? opt_.assets : opt_.assets / folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return false;
    for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end; it != end;
         it.increment(ec)) {
      if (ec) return false;
      if (!it->is_regular_file()) continue;
      const std::string file = it->path().filename().string();
      // The size test is strict, so a file named just ".png" does not count as an image.
      for (const std::string& ext : exts)
        if (file.size() > ext.size() && file.compare(file.size() - ext.size(), ext.size(), ext) == 0) return true;
    }
    return false;
  }

  bool Defined(ReferenceKind kind, const std::string& name) const {
    auto it = defined_.find(kind);
    return it != defined_.end() && it->second.count(name) > 0;
  }

  // The slash is part of the prefix, so the folder Fish covers Fish/Small but not Fishing/Rod. An
  // empty folder is satisfied by any registered template.
  bool TemplatesUnder(const std::string& folder) const {
    auto it = defined_.find(ReferenceKind::Template);
    if (it == defined_.end()) return false;
    for (const auto& [path, site] : it->second)
      if (folder.empty() || path.rfind(folder + "/", 0) == 0) return true;
    return false;
  }

  // "Templates::Register or RegisterOnce (content/, game/)": who could define `kind`.
  std::string DefinersOf(ReferenceKind kind) const {
    std::vector<std::string> who;
    std::set<std::string> where;
    for (const CallRule& r : reg_.calls) {
      if (!r.defines || r.kind != kind) continue;
      std::string name = Join(r.function.qualifiers, "::");
      who.push_back(name.empty() ? r.function.name : name + "::" + r.function.name);
      // A rule without folders applies to all scanned ones, so those are named instead. The set
      // drops repeats and sorts the list.
      for (const std::string& f : r.folders.empty() ? reg_.scan : r.folders) where.insert(f + "/");
    }
    for (const FieldRule& r : reg_.fields) {
      if (!r.defines || r.kind != kind) continue;
      who.push_back(r.member);
      for (const std::string& f : r.folders.empty() ? reg_.scan : r.folders) where.insert(f + "/");
    }
    if (who.empty()) return "no rule of " + reg_.source + " defines any";
    std::string text = Join(who, " or ") + " in " + Join({where.begin(), where.end()}, ", ");
    // A registration from a variable may be this one: say so rather than hide it.
    if (auto it = uncheckedDefinitions_.find(kind); it != uncheckedDefinitions_.end())
      text += "; " + std::to_string(it->second) + " more not given as a literal, see --verbose";
    return text;
  }

  static std::string ExtensionList(const std::string& path, const std::vector<std::string>& exts) {
    std::vector<std::string> names;
    names.reserve(exts.size());
    for (const std::string& e : exts) names.push_back(path + e);
    return Join(names, " or ");
  }

  // Decides whether one use is satisfied, by kind: files are looked up in the assets, templates,
  // scenes and audio keys among the definitions, words and popups in their tables. A resource may
  // be a file or a template.
  void Check(const Ref& r) {
    const std::string kind(KindName(r.kind));
    const std::string what = r.folder ? kind + " folder" : kind;
    const std::string head = "missing " + what + " " + Quote(r.name) + " (" + r.via + "): ";
    // Kinds that are paths are held to the engine's path rules first. A refused path gets that one
    // message and is not looked up, so a ".." never reaches the file system.
    if (IsFileKind(r.kind) || r.kind == ReferenceKind::Resource || r.kind == ReferenceKind::Template) {
      if (const std::string problem = PathProblem(r.name); !problem.empty()) {
        Report(r.site, r.kind, r.name, "refused " + what + " path " + Quote(r.name) + " (" + r.via + "): " + problem);
        return;
      }
    }
    if (IsFileKind(r.kind)) {
      const auto& exts = Extensions(r.kind);
      if (r.folder) {
        if (!FolderHolds(r.name, exts))
          Report(r.site, r.kind, r.name,
                 head + "no " + Join(exts, " or ") + " file under " + r.name + "/ in the assets");
      } else if (!FileExists(r.name, exts)) {
        Report(r.site, r.kind, r.name, head + "no " + ExtensionList(r.name, exts) + " in the assets");
      }
      return;
    }
    switch (r.kind) {
      // This kind does not say what it refers to, so the extensions of all file kinds are tried
      // together with the registered templates. A plain name may also be an existing asset folder,
      // or a file written with its extension.
      case ReferenceKind::Resource: {
        std::vector<std::string> all;
        for (ReferenceKind k : FileKinds())
          for (const std::string& e : Extensions(k)) all.push_back(e);
        std::error_code ec;
        const bool found = r.folder
                               ? FolderHolds(r.name, all) || TemplatesUnder(r.name)
                               : FileExists(r.name, all) || Defined(ReferenceKind::Template, r.name) ||
                                     fs::is_directory(opt_.assets / r.name, ec) ||
                                     fs::is_regular_file(opt_.assets / r.name, ec);  // a file name with its extension
        if (!found)
          Report(r.site, r.kind, r.name,
                 head + "no file of that path in the assets (" + Join(all, " ") + ") and no template registered");
        return;
      }
      case ReferenceKind::Template:
        if (r.folder ? !TemplatesUnder(r.name) : !Defined(r.kind, r.name))
          Report(r.site, r.kind, r.name, head + "no builder registers it (" + DefinersOf(r.kind) + ")");
        return;
      case ReferenceKind::Scene:
        if (!Defined(r.kind, r.name))
          Report(r.site, r.kind, r.name, head + "no builder registers it (" + DefinersOf(r.kind) + ")");
        return;
      case ReferenceKind::AudioKey:
        if (!Defined(r.kind, r.name))
          Report(r.site, r.kind, r.name, head + "no builder sets it (" + DefinersOf(r.kind) + ")");
        // Runs even when the key has no definition: a narration key can lack its line, its texts
        // or its baked voices as well, and these are separate findings.
        CheckNarrationIfNarration(r.name, r.site);
        return;
      case ReferenceKind::Word:
      case ReferenceKind::Popup:
        CheckRecord(r, head);
        return;
      default:
        return;
    }
  }

  // The checks go from the outside in: rule, file, readable table, record, required attributes.
  // The first four end at the first failure, as the later ones depend on them; the attributes are
  // each reported.
  void CheckRecord(const Ref& r, const std::string& head) {
    const TableRule* rule = reg_.TableOf(r.kind);
    if (!rule) {
      Report(r.site, r.kind, r.name, head + "no `table` rule in " + reg_.source + " says where they live");
      return;
    }
    const TableData& data = tables_[r.kind];
    if (!data.present) {
      Report(r.site, r.kind, r.name, head + data.file + " does not exist");
      return;
    }
    if (!data.readable) {
      Report(r.site, r.kind, r.name, head + data.file + " cannot be read");
      return;
    }
    auto it = data.byKey.find(r.name);
    if (it == data.byKey.end()) {
      Report(r.site, r.kind, r.name, head + "not in " + data.file);
      return;
    }
    // Reported at the place that uses the record, with the record's own line in the message, so a
    // record that nothing refers to is not checked for these.
    for (const std::string& attribute : rule->required) {
      const std::string* value = it->second->Find(attribute);
      if (!value || value->empty())
        Report(r.site, r.kind, r.name,
               std::string(KindName(r.kind)) + " " + Quote(r.name) + " (" + r.via + ") has no " + attribute + " (" +
                   data.file + ":" + std::to_string(it->second->line) + ")");
    }
  }

  void CheckNarrationIfNarration(const std::string& key, const Site& site) {
    // The empty prefix needs its own test, since it would match all keys; here it turns the
    // narration check off.
    if (reg_.narrationPrefix.empty() || key.rfind(reg_.narrationPrefix, 0) != 0) return;
    // A key can arrive from Resolve as a definition and from Check as a use. Remembering key, file
    // and line keeps one place from being checked twice, while other places still get their own
    // findings.
    if (!narrated_.insert({key, site.file, site.line}).second) return;
    const std::string head = "narration " + Quote(key);
    if (!narration_) {
      Report(site, ReferenceKind::AudioKey, key, "missing " + head + ": assets/voice/lines.tsv does not exist");
      return;
    }
    auto it = narration_->byKey.find(key);
    if (it == narration_->byKey.end()) {
      Report(site, ReferenceKind::AudioKey, key,
             "missing " + head + ": no line " + Quote(key) + " in assets/voice/lines.tsv");
      return;
    }
    const std::string at = "assets/voice/lines.tsv:" + std::to_string(it->second.line);
    // From here on nothing returns early, so a line without texts and without baked files gives
    // all of its findings in one run.
    if (it->second.korean.empty())
      Report(site, ReferenceKind::AudioKey, key, head + " has no Korean text (" + at + ")");
    if (it->second.english.empty())
      Report(site, ReferenceKind::AudioKey, key, head + " has no English text (" + at + ")");
    // Each language needs its own file, in any of the audio extensions: the key fish wants
    // Voice/fish_ko and Voice/fish_en.
    for (const char* lang : {"ko", "en"}) {
      const std::string path = "Voice/" + key + "_" + lang;
      if (!FileExists(path, Extensions(ReferenceKind::Audio)))
        Report(site, ReferenceKind::AudioKey, key,
               head + " is not baked: no " + ExtensionList(path, Extensions(ReferenceKind::Audio)) + " in the assets");
    }
  }

  // Sorts the findings by file, line and message for a stable output, then drops repeats.
  // std::unique removes neighbours only, so it needs the sort first, and it compares the same
  // three fields.
  void Finish() {
    auto& m = report_.missing;
    std::sort(m.begin(), m.end(), [](const Finding& a, const Finding& b) {
      return std::tie(a.site.file, a.site.line, a.message) < std::tie(b.site.file, b.site.line, b.message);
    });
    m.erase(std::unique(
                m.begin(), m.end(),
                [](const Finding& a, const Finding& b) {
      return a.site.file == b.site.file && a.site.line == b.site.line && a.message == b.message;
                }),
            m.end());
  }

  // Both are references, so the caller's options and registry have to outlive the Checker. Run
  // meets this by creating and finishing it within a single call.
  const CheckOptions& opt_;
  const ReferenceRegistry& reg_;
  CheckReport report_;
  std::vector<FoundName> found_;
  std::vector<FoundConstant> constants_;
  std::vector<Ref> refs_;
  // Names that the sources define, by kind, with the place of the first definition. Complete once
  // Resolve has returned.
  std::map<ReferenceKind, std::map<std::string, Site>> defined_;
  // Tables by name without folder or extension. An empty optional stands for one that is absent or
  // could not be read.
  std::map<std::string, std::optional<eng::XmlTable>> xml_;
  std::map<ReferenceKind, TableData> tables_;
  std::optional<NarrationLines> narration_;
  std::set<std::tuple<std::string, std::string, int>> narrated_;
  std::map<ReferenceKind, int> uncheckedDefinitions_;
};

}  // namespace

CheckReport ContentChecker::Run(const CheckOptions& options, const ReferenceRegistry& registry) {
  return Checker(options, registry).Go();
}

}  // namespace nautilo::content_check
