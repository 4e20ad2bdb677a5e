/*
 * Reads the checker's rule file line by line into plain rule lists, and stops with a RegistryError
 * at the first line it cannot understand. Load fetches the text and Parse does the work: it cuts a
 * line into words, wraps them in a LineReader, and lets the first word choose the branch that
 * checks the fields and stores the rule. A branch must check the word count before it indexes a
 * field, because LineReader does not check its index. Rules keep their line number, apart from
 * settings that are plain values or lists.
 */
#include "reference_registry.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace nautilo::content_check {

namespace {

// A '#' starts a comment only at the start of a word: "a#b" stays one word, while "a #b" gives
// just "a". A blank or comment-only line gives an empty list.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size() || line[i] == '#') break;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

class LineReader {
public:
  // Holds the source name by reference, so that string must outlive the reader; the words are its
  // own copy.
  LineReader(const std::string& source, int line, std::vector<std::string> words)
      : source_(source), line_(line), words_(std::move(words)) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw RegistryError(source_ + ":" + std::to_string(line_) + ": " + what);
  }

  size_t size() const { return words_.size(); }
  const std::string& operator[](size_t i) const { return words_[i]; }

  void Need(size_t count, const char* usage) const {
    if (words_.size() < count) Fail(std::string("expected `") + usage + "`");
  }
  void NoMore(size_t count, const char* usage) const {
    if (words_.size() > count) Fail(std::string("too many fields; expected `") + usage + "`");
  }

  ReferenceKind Kind(size_t i) const {
    auto kind = ParseKind(words_[i]);
    if (!kind) Fail("unknown kind \"" + words_[i] + "\"");
    return *kind;
  }

  // The end check rejects trailing characters such as "3x", which from_chars would read as 3, and
  // ec catches a number too large for int. A minus sign parses, so the range test has to refuse
  // it.
  int Argument(size_t i) const {
    int value = -1;
    const std::string& w = words_[i];
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
    if (ec != std::errc() || end != w.data() + w.size() || value < 0 || value > 32)
      Fail("argument index \"" + w + "\" must be a whole number 0..32");
    return value;
  }

  // Everything after "in" at or after position `from`; the position of "in"
  // (or the end) goes to `stop`.
  std::vector<std::string> Folders(size_t from, size_t& stop) const {
    // In "call F 0 sprite UI/{} in game" the search starts at 4 and finds "in" at 5, so `stop` is
    // 5 and the result is {game}. Without the pattern `stop` is 4. The caller compares `stop` with
    // the expected position to tell whether a pattern or a surplus field was written.
    stop = words_.size();
    for (size_t i = from; i < words_.size(); ++i) {
      if (words_[i] == "in") {
        stop = i;
        if (i + 1 == words_.size()) Fail("\"in\" needs at least one folder");
        return {words_.begin() + static_cast<std::ptrdiff_t>(i) + 1, words_.end()};
      }
    }
    return {};
  }

private:
  const std::string& source_;
  int line_;
  std::vector<std::string> words_;
};

void CheckPattern(const LineReader& r, const std::string& pattern) {
  // The second search starts after the first "{}", so "{}{}" is refused as well as a pattern with
  // none.
  const size_t at = pattern.find("{}");
  if (at == std::string::npos || pattern.find("{}", at + 2) != std::string::npos)
    r.Fail("pattern \"" + pattern + "\" must hold \"{}\" exactly once");
}

}  // namespace

FunctionName ParseFunctionName(std::string_view text) {
  FunctionName f;
  size_t start = 0;
  while (true) {
    const size_t sep = text.find("::", start);
    if (sep == std::string_view::npos) {
      f.name = std::string(text.substr(start));
      return f;
    }
    // Skips an empty part, so a leading "::" adds no qualifier: "::A::f" gives name f and
    // qualifiers {A}.
    if (sep > start) f.qualifiers.emplace_back(text.substr(start, sep - start));
    start = sep + 2;
  }
}

ReferenceRegistry ReferenceRegistry::Parse(std::string_view text, std::string source) {
  ReferenceRegistry reg;
  // Set before the loop because each LineReader refers to reg.source for its messages.
  reg.source = std::move(source);
  std::istringstream in{std::string(text)};
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // getline leaves the '\r' of a Windows line ending, which would otherwise become part of the
    // last word.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::vector<std::string> words = Words(raw);
    if (words.empty()) continue;
    const LineReader r(reg.source, lineNo, words);
    const std::string& verb = r[0];
    if (verb == "scan") {
      r.Need(2, "scan <folder>...");
      // assign replaces the list, so a later `scan` line overrides an earlier one instead of
      // adding to it; `folders` works the same way.
      reg.scan.assign(words.begin() + 1, words.end());
    } else if (verb == "folders") {
      r.Need(2, "folders <top folder>...");
      reg.rootFolders.assign(words.begin() + 1, words.end());
    } else if (verb == "type") {
      r.Need(3, "type <type name> <kind>");
      r.NoMore(3, "type <type name> <kind>");
      reg.types[r[1]] = r.Kind(2);
    } else if (verb == "call" || verb == "define" || verb == "typed") {
      const char* usage = verb == "typed" ? "typed <function> <argument> path|folder [in <folder>...]"
                                          : "call|define <function> <argument> <kind> [<pattern>] [in <folder>...]";
      r.Need(4, usage);
      CallRule rule;
      rule.function = ParseFunctionName(r[1]);
      if (rule.function.name.empty()) r.Fail("empty function name");
      rule.argument = r.Argument(2);
      rule.defines = verb == "define";
      rule.line = lineNo;
      size_t stop = 0;
      rule.folders = r.Folders(4, stop);
      if (verb == "typed") {
        // The kind keeps its default, Resource, since the scanner takes the real one from the
        // template argument at each call.
        rule.typed = true;
        if (r[3] == "folder") rule.folder = true;
        else if (r[3] != "path") r.Fail("typed rules take \"path\" or \"folder\", not \"" + r[3] + "\"");
        if (stop > 4) r.Fail(std::string("too many fields; expected `") + usage + "`");
      } else {
        std::string kind = r[3];
        // rfind from position 0 tests the prefix only. "folder:sprite" sets the flag, and cutting
        // 7 characters leaves "sprite" for ParseKind.
        if (kind.rfind("folder:", 0) == 0) {
          rule.folder = true;
          kind = kind.substr(7);
        }
        auto parsed = ParseKind(kind);
        if (!parsed) r.Fail("unknown kind \"" + kind + "\"");
        rule.kind = *parsed;
        if (stop > 5) r.Fail(std::string("too many fields; expected `") + usage + "`");
        if (stop == 5) {
          rule.pattern = r[4];
          CheckPattern(r, rule.pattern);
        }
        // The other kinds are baked files or table records, which exist without any call, so
        // `define` on them is refused.
        if (rule.defines && rule.kind != ReferenceKind::Template && rule.kind != ReferenceKind::Scene &&
            rule.kind != ReferenceKind::AudioKey)
          r.Fail("only templates, scenes and audio keys are defined by code");
      }
      reg.calls.push_back(std::move(rule));
    } else if (verb == "field" || verb == "define-field") {
      r.Need(3, "field|define-field <member> <kind> [in <folder>...]");
      FieldRule rule;
      rule.member = r[1];
      rule.kind = r.Kind(2);
      rule.defines = verb == "define-field";
      rule.line = lineNo;
      size_t stop = 0;
      rule.folders = r.Folders(3, stop);
      if (stop != 3) r.Fail("too many fields; expected `field|define-field <member> <kind> [in <folder>...]`");
      reg.fields.push_back(std::move(rule));
    } else if (verb == "returns") {
      r.Need(3, "returns <function> <kind>");
      r.NoMore(3, "returns <function> <kind>");
      reg.returns.push_back({ParseFunctionName(r[1]), r.Kind(2), lineNo});
    } else if (verb == "xml") {
      r.Need(4, "xml <table> <attribute> <kind>");
      r.NoMore(4, "xml <table> <attribute> <kind>");
      reg.xml.push_back({r[1], r[2], r.Kind(3), lineNo});
    } else if (verb == "table") {
      r.Need(3, "table <kind> <file> [<required attribute>...]");
      TableRule rule;
      rule.kind = r.Kind(1);
      if (rule.kind != ReferenceKind::Word && rule.kind != ReferenceKind::Popup)
        r.Fail("only words and popups come from tables");
      rule.file = r[2];
      rule.required.assign(words.begin() + 3, words.end());
      rule.line = lineNo;
      reg.tables.push_back(std::move(rule));
    } else if (verb == "const") {
      r.Need(3, "const <name> <value>");
      r.NoMore(3, "const <name> <value>");
      // The value is a single word, so it cannot hold a space, and the name is stored unsplit with
      // its "::".
      reg.constants.push_back({r[1], r[2], lineNo});
    } else if (verb == "narration") {
      r.Need(2, "narration <key prefix>");
      r.NoMore(2, "narration <key prefix>");
      reg.narrationPrefix = r[1];
    } else {
      r.Fail("unknown rule \"" + verb + "\"");
    }
  }
  if (reg.scan.empty()) throw RegistryError(reg.source + ": no `scan` line: nothing would be checked");
  return reg;
}

ReferenceRegistry ReferenceRegistry::Load(const std::filesystem::path& path) {
  // Binary mode passes the bytes through unchanged, and Parse deals with the line endings. An
  // empty file opens well but still fails there, for lack of a `scan` line.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RegistryError(path.string() + ": cannot read the reference registry");
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path.string());
}

// The first table of a kind wins. The pointer refers into `tables`, so it must not be kept after
// that vector changes; null means that the registry names no table for the kind.
const TableRule* ReferenceRegistry::TableOf(ReferenceKind kind) const {
  for (const TableRule& t : tables)
    if (t.kind == kind) return &t;
  return nullptr;
}

}  // namespace nautilo::content_check
