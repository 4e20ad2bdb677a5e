#pragma once
// SourceScanner: finds, in one lexed C++ file, the names the registry's
// rules point at: arguments of the listed calls (spread over any number of
// lines, comments anywhere), values given to the listed members, literals
// returned by the listed functions, plus every other string literal that
// looks like a resource path (it starts with one of the bake's top folders
// and is not glued to other text with `+`). It also collects the file's
// named string constants (`constexpr const char* X = "..."`, `#define X
// "..."`) so that a call given a constant can be checked.
//
// A name that is neither a literal nor a single constant (a variable, a
// concatenation, a call) is kept as "not a literal": it cannot be checked
// here, and the checker lists it with --verbose.
// Not a checker: nothing is looked up here. Stateless apart from the rules;
// any thread.
#include <string>
#include <vector>

#include "cpp_lexer.h"
#include "reference_kind.h"
#include "reference_registry.h"

namespace nautilo::content_check {

struct Site {
  std::string file;  // repository-relative, '/'-separated
  int line = 0;
};

// What was written where the name is expected.
struct NameExpr {
  enum class Form { Literal, Constant, Other };
  Form form = Form::Other;
  std::string value;                      // Literal: the decoded text
  std::vector<std::string> constantName;  // Constant: "Sign::TEMPLATE_PATH" as {Sign, TEMPLATE_PATH}
  std::string text;                       // as written (shortened), for messages
};

struct FoundName {
  ReferenceKind kind = ReferenceKind::Resource;
  bool folder = false;
  bool defines = false;
  std::string pattern = "{}";
  NameExpr expr;
  Site site;
  std::string via;  // "GetWord", "member activatorKey", "return of TemplatePath", "path literal"
};

struct FoundConstant {
  std::vector<std::string> name;  // enclosing namespaces and classes, then the name
  std::string value;
  Site site;
  // Declared in a function body or an anonymous namespace: only its own
  // file can name it.
  bool fileLocal = false;
};

struct ScanResult {
  std::vector<FoundName> names;
  std::vector<FoundConstant> constants;
};

class SourceScanner {
public:
  explicit SourceScanner(const ReferenceRegistry& registry) : registry_(registry) {}

  // `file` names the source in sites; `topFolder` ("game", "content", "app")
  // decides which folder-limited rules apply.
  ScanResult Scan(const LexedSource& source, const std::string& file, const std::string& topFolder) const;

private:
  const ReferenceRegistry& registry_;
};

}  // namespace nautilo::content_check
