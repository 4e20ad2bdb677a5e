/*
 * Checks how C++ source text becomes the content names a checker works with. Lex turns the text
 * into decoded string tokens and string macros, SourceScanner matches them against the rules of a
 * ReferenceRegistry and yields constants and found names, and Parse builds that registry from rule
 * text or throws. Line numbers are part of the expected results, so adding a line inside a test
 * source shifts the expectations after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cpp_lexer.h"
#include "reference_registry.h"
#include "source_scanner.h"

using namespace nautilo::content_check;

namespace {

// Keeps the decoded text and line of the string tokens alone, so a case states its whole expected
// list and an extra or missing literal fails the comparison.
std::vector<std::pair<std::string, int>> Strings(const std::string& source) {
  std::vector<std::pair<std::string, int>> out;
  for (const Token& t : Lex(source).tokens)
    if (t.kind == TokenKind::String) out.emplace_back(t.text, t.line);
  return out;
}

}  // namespace

TEST(CppLexer, FindsOnlyRealStringLiteralsDecodedAndOnTheirLines) {
  using Expected = std::vector<std::pair<std::string, int>>;
  const struct {
    const char* name;
    std::string source;
    Expected strings;
  } cases[] = {
      {"escapes", R"(f("a\"b\\c\n\x41\101\u00e9");)", {{"a\"b\\c\nAA\xC3\xA9", 1}}},
      {"line comment hides a literal", "x(); // f(\"Art/No\")\ny(\"yes\");", {{"yes", 2}}},
      {"block comment over lines", "/* \"no\"\n \"no\" */ f(\"yes\");", {{"yes", 2}}},
      {"comment start inside a literal is text", R"(f("a//b", "c/*d");)", {{"a//b", 1}, {"c/*d", 1}}},
      {"raw string with a delimiter, lines counted",
       "f(R\"x(one \"quoted\" )\"\ntwo)x\");\ng(\"after\");",
       {{"one \"quoted\" )\"\ntwo", 1}, {"after", 3}}},
      {"prefixes and suffixes",
       R"(f(u8"a", L"b", u"c", U"d", "e"s, "f"sv);)",
       {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}, {"f", 1}}},
      {"a quote in a character literal", "char q = '\"'; f(\"x\"); char e = '\\'';", {{"x", 1}}},
      {"digit separators are no character literals", "int n = 1'000'000; f(\"x\"); long m = 0x1'F;", {{"x", 1}}},
      {"preprocessor lines are skipped", "#include \"a.h\"\n#pragma once\nf(\"x\");", {{"x", 3}}},
      {"a continued line comment", "// one \\\n f(\"no\");\nf(\"yes\");", {{"yes", 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Strings(c.source), c.strings);
  }
}

TEST(CppLexer, ReportsMacrosThatAreOneStringLiteral) {
  // Five directives give three macros. Adjacent literals are joined, so FIN becomes Art/Fish/fin,
  // while the number and the macro with a parameter are left out.
  const LexedSource lexed =
      Lex("#define FIN \"Art/Fish/\" \"fin\"\n"
          "#define NUMBER 3\n"
          "#define CALL(x) \"Art/\" x\n"
          "# define SPACED \"ok\" // note\n"
          "#define LONG \\\n  \"Art/long\"\n");
  ASSERT_EQ(lexed.macros.size(), 3u);
  EXPECT_EQ(lexed.macros[0].name, "FIN");
  EXPECT_EQ(lexed.macros[0].value, "Art/Fish/fin");
  EXPECT_EQ(lexed.macros[1].name, "SPACED");
  EXPECT_EQ(lexed.macros[1].value, "ok");
  EXPECT_EQ(lexed.macros[2].name, "LONG");
  EXPECT_EQ(lexed.macros[2].value, "Art/long");
  EXPECT_TRUE(lexed.tokens.empty());
}

TEST(SourceScanner, ReadsCallsDeclarationsConstantsAndScopes) {
  const ReferenceRegistry reg = ReferenceRegistry::Parse(
      "scan game\nfolders Art\ntype Sprite sprite\ntyped Resources::Load 0 path\n"
      "call GetWord 0 word\ndefine Templates::Register 0 template\nfield key word\n",
      "test");
  const std::string source = R"(namespace a {
class Fish {
 public:
  static constexpr const char* kPath = "Art/Fish/body";
  std::string GetWord(const std::string& key);   // a declaration: no name here
};
}  // namespace a
void Use(Label* label, std::string k) {
  auto s = eng::Resources::Load<const eng::Sprite>(
      a::Fish::kPath);
  Register("Loose", b);             // not Templates::Register
  eng::Templates::Register("Sign",
                           Build);
  label->key = "hello";
  bool same = label->key == "no";   // a comparison, not a setting
  GetWord(k);
  Load<eng::Sprite>("Art/unqualified");   // Resources:: required
}
)";
  const ScanResult r = SourceScanner(reg).Scan(Lex(source), "game/x.cpp", "game");
  ASSERT_EQ(r.constants.size(), 1u);
  EXPECT_EQ(r.constants[0].name, (std::vector<std::string>{"a", "Fish", "kPath"}));
  EXPECT_EQ(r.constants[0].value, "Art/Fish/body");

  // Flattens a found name for comparison: value holds the last part of a constant's name, or else
  // the literal's text.
  struct Seen {
    ReferenceKind kind;
    bool defines;
    NameExpr::Form form;
    std::string value;
    int line;
  };
  std::vector<Seen> seen;
  for (const FoundName& n : r.names)
    seen.push_back({n.kind, n.defines, n.expr.form,
                    n.expr.form == NameExpr::Form::Constant ? n.expr.constantName.back() : n.expr.value, n.site.line});
  ASSERT_EQ(seen.size(), 6u);
  // The Load call is typed by its template argument and names a constant.
  EXPECT_EQ(seen[0].kind, ReferenceKind::Sprite);
  EXPECT_EQ(seen[0].form, NameExpr::Form::Constant);
  EXPECT_EQ(seen[0].value, "kPath");
  // The line of the argument, one below the line where the call begins.
  EXPECT_EQ(seen[0].line, 10);
  EXPECT_EQ(seen[1].kind, ReferenceKind::Template);
  EXPECT_TRUE(seen[1].defines);
  EXPECT_EQ(seen[1].value, "Sign");
  EXPECT_EQ(seen[1].line, 12);
  EXPECT_EQ(seen[2].kind, ReferenceKind::Word);
  EXPECT_EQ(seen[2].value, "hello");
  EXPECT_EQ(seen[2].line, 14);
  EXPECT_EQ(seen[3].form, NameExpr::Form::Constant);  // GetWord(k): a name, resolved (or not) later
  EXPECT_EQ(seen[3].value, "k");
  // The constant's own literal and the unqualified Load's literal are path literals.
  EXPECT_EQ(seen[4].kind, ReferenceKind::Resource);
  EXPECT_EQ(seen[4].value, "Art/Fish/body");
  EXPECT_EQ(seen[4].line, 4);
  EXPECT_EQ(seen[5].value, "Art/unqualified");
  EXPECT_EQ(seen[5].line, 17);
}

TEST(ReferenceRegistry, RefusesLinesItDoesNotUnderstandNamingTheLine) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"scan game\ncall UiSprite x sprite\n", "test:2: argument index \"x\""},
      {"scan game\ncall UiSprite 0 picture\n", "test:2: unknown kind \"picture\""},
      {"scan game\ncall Pill 0 sprite UI/pill\n", "test:2: pattern \"UI/pill\" must hold \"{}\""},
      {"scan game\n\nfrobnicate x\n", "test:3: unknown rule \"frobnicate\""},
      {"scan game\ndefine Load 0 sprite\n", "test:2: only templates, scenes and audio keys"},
      {"scan game\ntyped Load 0 sprite\n", "test:2: typed rules take \"path\" or \"folder\""},
      {"scan game\nfield key word in\n", "test:2: \"in\" needs at least one folder"},
      {"folders Art\n", "no `scan` line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ReferenceRegistry::Parse(c.text, "test");
      ADD_FAILURE() << "accepted";
    } catch (const RegistryError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}
