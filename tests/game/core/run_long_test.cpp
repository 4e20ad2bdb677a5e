/*
 * Checks that RunLong values return to their initial state when a GameRun begins and again when it
 * ends, and that the sources keep such state in RunLong. The second part is a text scan:
 * UnmanagedState reads game/ and content/ line by line, empties strings and drops comments, and
 * lets IsMutableVariable judge what is left. That function knows only the text of one line, so a
 * table of sample declarations pins down what it takes for state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "eng/event/event.h"
#include "game/core/run_long.h"

using nautilo::GameRun;
using nautilo::RunLong;
namespace fs = std::filesystem;

namespace {

RunLong<int> counter{0};
RunLong<std::string> label{"start"};
RunLong<eng::Event<int>> changed{"changed"};

// A function-local static is constructed at the first call, not at program start. It covers values
// that come into being later than the three above.
std::vector<int>& Cache() {
  static RunLong<std::vector<int>> cache;
  return *cache;
}

TEST(GameRun, EveryRunLongValueStartsEachRunFresh) {
  counter = 5;
  label = "changed";
  int calls = 0;
  changed->Add([&](int) { ++calls; });
  Cache().push_back(1);
  {
    // Construction resets the values changed above; the end of this block resets them again.
    GameRun run;
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(*label, "start");
    changed->Invoke(1);
    EXPECT_EQ(calls, 0) << "handlers of the earlier run are gone";
    EXPECT_TRUE(Cache().empty()) << "function-local ones too";
    counter = 7;
    changed->Add([&](int) { ++calls; });
  }
  EXPECT_EQ(counter, 0) << "nothing of the run outlives it";
  // The handler added inside the run refers to the local variable calls, so it must not stay
  // behind in the event.
  EXPECT_EQ(changed->Count(), 0u);
}

// Source rule behind the above: state that lives for the whole run is a
// RunLong, so no reset can leave it out. Reads game/ and content/ and names
// every static or namespace-scope variable that is neither const nor a
// RunLong.
std::string StripCommentsAndStrings(const std::string& line) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line.compare(i, 2, "//") == 0) break;
    if (line[i] == '"') {
      out += "\"\"";
      // Starts behind the opening quote and stops on the closing one, which the outer loop then
      // steps over. A backslash skips the character after it, so an escaped quote does not end the
      // literal.
      for (++i; i < line.size() && line[i] != '"'; ++i)
        if (line[i] == '\\') ++i;
      continue;
    }
    out += line[i];
  }
  return out;
}

// "std::map<std::string, std::function<void(int)>> x" -> "std::map<> x".
std::string StripTemplateArguments(const std::string& text) {
  std::string out;
  int depth = 0;
  for (char c : text) {
    if (c == '<') {
      // Only the outermost bracket writes "<>"; nested ones just raise the depth, and their text
      // is dropped.
      if (depth++ == 0) out += "<>";
    } else if (c == '>' && depth > 0) {
      --depth;
    } else if (depth == 0) {
      out += c;
    }
  }
  return out;
}

bool IsMutableVariable(const std::string& declaration) {
  static const std::regex kConstant(R"(^\s*(inline\s+)?(constexpr|const)\b)");
  // [inline] type-words [*&] name [= ... | {...}] [;]
  static const std::regex kVariable(
      R"(^\s*(inline\s+)?[\w:]+(<>)?[\w:<>\s\*&]*?[\s\*&]+[\w:]+\s*(=[^;]*|\{[^}]*\}?)?;?\s*$)");
  if (std::regex_search(declaration, kConstant)) return false;
  // Template arguments go first, because the parentheses in std::function<void(int)> would
  // otherwise make a variable look like a function.
  const std::string plain = StripTemplateArguments(declaration);
  // Only the part before the initialiser is searched for a parenthesis, so int x = f(); still
  // counts as a variable.
  const size_t end = plain.find_first_of("={;");
  if (plain.substr(0, end).find('(') != std::string::npos) return false;  // a function
  return std::regex_match(plain, kVariable);
}

std::vector<std::string> UnmanagedState(const fs::path& root) {
  // First words of lines that declare or do something other than define a variable.
  static const std::set<std::string> kKeywords = {
      "namespace", "using",  "typedef", "template", "class",     "struct",  "enum",     "union",        "extern",
      "return",    "friend", "public",  "private",  "protected", "concept", "requires", "static_assert"};
  std::vector<std::string> found;
  for (const char* top : {"game", "content"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const fs::path& p = entry.path();
      if (p.extension() != ".h" && p.extension() != ".cpp") continue;
      // The registry of run-long values is not run-long state itself.
      if (p.filename() == "run_long.cpp") continue;
      std::ifstream in(p);
      std::string raw;
      // The counter advances for skipped lines too, so the reported number is the real line in the
      // file.
      for (int number = 1; std::getline(in, raw); ++number) {
        const std::string line = StripCommentsAndStrings(raw);
        if (line.empty() || line[0] == '#' || line.find("RunLong<") != std::string::npos) continue;
        // A lock guards state; it holds none of its own.
        if (line.find("std::mutex ") != std::string::npos) continue;
        // A static line counts at any indentation, which takes in function-local variables and
        // class members. Other lines count only when they begin in the first column, where
        // namespace-scope declarations stand.
        static const std::regex kStatic(R"(^\s*static\s+(thread_local\s+)?(.*)$)");
        std::smatch m;
        bool flagged = false;
        if (std::regex_match(line, m, kStatic)) {
          flagged = IsMutableVariable(m[2].str());
        } else if (std::isalpha(static_cast<unsigned char>(line[0])) || line[0] == '_') {
          // Cut at the first space, tab, "<", ":" or "(", so "public:" gives "public" and
          // "std::string x;" gives "std".
          const std::string first = line.substr(0, line.find_first_of(" \t<:("));
          flagged = !kKeywords.count(first) && IsMutableVariable(line);
        }
        if (flagged) found.push_back(fs::relative(p, root).string() + ":" + std::to_string(number) + ": " + raw);
      }
    }
  }
  return found;
}

TEST(GameRun, RunLongStateInTheSourcesIsAlwaysARunLong) {
  const fs::path repo = NAUTILO_REPO_DIR;
  // Stops at a wrong repository path before the scan starts.
  ASSERT_TRUE(fs::exists(repo / "game" / "core" / "run_long.h"));
  std::string list;
  // Collects all findings first, so one failing run lists every place to change.
  for (const std::string& f : UnmanagedState(repo)) list += "  " + f + "\n";
  EXPECT_TRUE(list.empty()) << "state that lives for the whole run must be a nautilo::RunLong "
                               "(game/core/run_long.h), or const:\n"
                            << list;
}

TEST(GameRun, TheSourceRuleTellsStateFromConstantsAndFunctions) {
  struct Case {
    const char* declaration;
    bool state;
  };
  // The samples look like lines after stripping, with strings already emptied. The PlaySound line
  // breaks off inside its parameter list, as a wrapped declaration does when read by line; its
  // opening parenthesis alone must rule it out.
  const Case cases[] = {
      {"bool initialized = false;", true},
      {"inline int _sndId = 0;", true},
      {"std::string NativeSettings::APP_ID;", true},
      {"std::map<std::string, Builder, std::less<>> r;", true},
      {"std::shared_ptr<eng::Template> cached;", true},
      {"eng::Event<ELanguage> onLanguageChanged{\"\"};", true},
      {"std::function<void(int)> onDone;", true},
      {"constexpr float kJitterTime = 0.05f;", false},
      {"const char* const kName = \"\";", false},
      {"int PlaySound(const AudioClipPtr& clip, float volume,", false},
      {"eng::Vec2 Center(const VisualBounds& bounds);", false},
      {"Sign* CreateSignObject(SIGN_TYPE signType, bool playClip = true);", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsMutableVariable(c.declaration), c.state) << c.declaration;
}

}  // namespace
