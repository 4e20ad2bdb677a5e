/*
 * Exercises an include checker from the bottom up: scanning one source text for directives,
 * parsing the engine's module table, judging single includes, then running over a whole tree on
 * disk and over a compilation database. The rule cases share one module table, parsed afresh by a
 * helper for each test that needs it. The tree cases write small repositories into a temporary
 * folder, and their expected line numbers and file counts follow directly from the text written
 * there. Changing a fixture therefore usually means recounting its expectations.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "include_check.h"
#include "support/light/temp_dir.h"

using namespace nautilo::include_check;
namespace fs = std::filesystem;

namespace {

// The module table of the real engine, trimmed to what the cases need.
constexpr const char* kModules = R"(
# eng_module(ghost DEPS eng_nothing)   <- a comment, not a module
eng_module(core)
eng_module(data     DEPS eng_core PUBLIC_LIBS nlohmann_json::nlohmann_json PRIVATE_DEPS pugixml::pugixml)
eng_module(scene    FOLDERS scene task event DEPS eng_core)
eng_module(tween    DEPS eng_scene)
eng_module(render   FOLDERS render ui input DEPS eng_scene eng_tween eng_data
                    PRIVATE_DEPS SDL2::SDL2)
eng_module(physics  DEPS eng_scene PRIVATE_DEPS box2d::box2d)
eng_module(audio    DEPS eng_scene PRIVATE_DEPS SDL2::SDL2)
eng_module(anim     DEPS eng_render eng_tween)
eng_module(app      DEPS eng_render eng_audio eng_physics eng_anim)
)";

// Parses the shared table and reports a failure if the parser finds fault with it, so a typo in
// the table isn't mistaken for a broken rule. The message calls front() on the list, which gtest
// evaluates only when the expectation fails, that is, when there is a first problem to show.
std::vector<EngineModule> Modules() {
  std::vector<std::string> problems;
  std::vector<EngineModule> m = ParseEngineModules(kModules, problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  return m;
}

// Creates missing parent folders first, since an ofstream can't do so. Binary mode keeps each \n
// as one byte on every platform. The temporary stream closes at the end of the statement, so the
// text is on disk before a checker reads it.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

// Each case pairs a source text with the exact list of line and target expected from it. An empty
// list means that nothing in the text may count as an include.
TEST(IncludeScan, FindsRealDirectivesOnTheirLinesOnly) {
  using Found = std::vector<std::pair<int, std::string>>;
  const struct {
    const char* name;
    std::string source;
    Found includes;
  } cases[] = {
      {"both forms, spaces around the hash", "#include <a.h>\n  #  include \"b/c.h\"\n", {{1, "a.h"}, {2, "b/c.h"}}},
      {"line comment", "// #include <SDL.h>\nint x; // #include <SDL.h>\n", {}},
      {"block comment over lines", "/* old:\n#include <SDL.h>\n*/\n#include <d.h>\n", {{4, "d.h"}}},
      {"raw string holding a directive", "auto s = R\"x(\n#include <SDL.h>\n)x\";\n#include <e.h>\n", {{4, "e.h"}}},
      {"comment opener inside a literal", "const char* s = \"/*\";\n#include <f.h>\n", {{2, "f.h"}}},
      {"digit separator is not a character literal", "int n = 1'000; /* x */\n#include <g.h>\n", {{2, "g.h"}}},
      {"not an include", "#define INCLUDE 1\n#pragma once\n#includes <h.h>\n", {}},
      {"no space before the target", "#include<i.h>\n", {{1, "i.h"}}},
  };
  for (const auto& c : cases) {
    Found found;
    // Targets are compared without their brackets or quotes, so <a.h> is expected as a.h.
    for (const IncludeLine& inc : ScanIncludes(c.source)) found.emplace_back(inc.line, inc.target);
    EXPECT_EQ(found, c.includes) << c.name;
  }
}

TEST(IncludeScan, ModuleTableFollowsEngineCMakeLists) {
  std::vector<EngineModule> m = Modules();
  // Nine, because the ghost module stands in a # comment. Reading it would give a tenth entry, and
  // a complaint about its unlisted dependency as well.
  ASSERT_EQ(m.size(), 9u);
  EXPECT_EQ(m[2].name, "scene");
  EXPECT_EQ(m[2].folders, (std::vector<std::string>{"scene", "task", "event"}));
  // The eng_ prefix is dropped and the written order kept. The SDL2 target of the same call is
  // absent because it stands under PRIVATE_DEPS.
  EXPECT_EQ(m[4].deps, (std::vector<std::string>{"scene", "tween", "data"}));
  // Without FOLDERS a module owns the one folder that bears its own name.
  EXPECT_EQ(m[0].folders, (std::vector<std::string>{"core"}));

  // Each table holds a single mistake. In the first, scene depends on net, which exists but comes
  // one line later: the order of the calls is itself the rule, so a dependency has to be listed
  // above its user.
  const struct {
    const char* cmake;
    const char* problem;
  } bad[] = {
      {"eng_module(core)\neng_module(scene DEPS eng_net)\neng_module(net DEPS eng_core)\n",
       "eng_net, which is not listed before it"},
      {"eng_module(core)\neng_module(data DEPS eng_core pugixml::pugixml)\n", "pugixml::pugixml in DEPS"},
      {"eng_module(core)\neng_module(ui DEPS eng_core)\neng_module(render FOLDERS render ui DEPS eng_core)\n",
       "folder ui is claimed by ui and render"},
      {"add_library(eng INTERFACE)\n", "no eng_module() calls"},
  };
  for (const auto& c : bad) {
    std::vector<std::string> problems;
    ParseEngineModules(c.cmake, problems);
    // Exactly one problem is demanded, so a mistake must not set off follow-up complaints. The
    // assertion also protects the problems[0] below.
    ASSERT_EQ(problems.size(), 1u) << c.cmake;
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
  }
}

// Runs one include per case through the rules and expects either silence or a single violation
// with the right reason.
TEST(IncludeRules, EachLayerRuleFiresAndRealIncludesPass) {
  // Takes the place of the disk: the rules ask through the callback whether a path relative to the
  // repository root exists. That is how "sibling.h", included from game/core/util.cpp, can be
  // found as game/core/sibling.h.
  const std::set<std::string> files = {"game/core/sibling.h", "app/demo_scene.h", "engine/src/ui/font_face.h",
                                       "engine/backends/sdl/input/sdl_input.h", "tools/dev_server/dev_server.h"};
  // The lambda holds files by reference, so the set has to outlive the rules object. Declaring it
  // first ensures that.
  IncludeRules rules(Modules(), [&](const std::string& p) { return files.count(p) > 0; });
  // Module order gives two different reasons. Tween including render fails because render comes
  // later in the table, while audio including physics fails although physics comes earlier,
  // because audio doesn't list it. Dependencies are followed through others: anim lists render,
  // render lists data, so anim may include data. Under engine/backends/ the folder after the
  // backend's name decides the module, so null/render counts as render and sdl/app as app.
  const struct {
    const char* file;
    const char* line;
    const char* reason;  // part of the reason; "" when allowed
  } cases[] = {
      // third-party headers
      {"game/core/util.cpp", "#include <SDL2/SDL.h>", "SDL2 is a third-party library"},
      {"content/audio/keyed.cpp", "#include <box2d/box2d.h>", "Box2D is a third-party library"},
      {"app/main.cpp", "#include <curl/curl.h>", "libcurl is a third-party library"},
      {"game/core/util.h", "#include <sqlite3.h>", "SQLite is a third-party library"},
      {"engine/src/render/texture.cpp", "#include <SDL_image.h>", "only engine/backends/ may include it"},
      {"engine/src/audio/ogg.cpp", "#include \"stb/stb_vorbis.h\"", "stb is a third-party library"},
      {"engine/backends/sdl/render/backend.cpp", "#include <SDL.h>", ""},
      {"engine/backends/box2d/physics/physics.cpp", "#include <box2d/box2d.h>", ""},
      {"engine/include/eng/data/json.h", "#include <nlohmann/json.hpp>", ""},
      {"engine/src/data/xml_table.cpp", "#include <pugixml.hpp>", ""},
      {"engine/src/anim/clip_asset.cpp", "#include <nlohmann/json.hpp>", "the data module's readers"},
      {"game/core/words.cpp", "#include <pugixml.hpp>", "pugixml is a third-party library"},
      {"engine/src/scene/world.cpp", "#include <cxxabi.h>", ""},
      {"game/core/util.cpp", "#include <vector>", ""},
      // engine module order
      {"engine/src/tween/tween.cpp", "#include \"eng/render/sprite_renderer.h\"",
       "tween must not include render, a later module"},
      {"engine/include/eng/physics/physics.h", "#include \"eng/audio/audio.h\"",
       "physics must not include audio, a later"},
      {"engine/src/audio/audio.cpp", "#include \"eng/physics/physics.h\"",
       "audio must not include physics: not among its DEPS"},
      {"engine/src/anim/clip.cpp", "#include \"audio/decoded_sound.h\"",
       "anim must not include audio: not among its DEPS"},
      {"engine/backends/null/render/null.cpp", "#include \"sdl/app/sdl_platform.h\"", "render must not include app"},
      {"engine/src/anim/clip.cpp", "#include \"eng/data/json.h\"", ""},  // through render's DEPS
      {"engine/src/scene/world.cpp", "#include \"eng/event/event.h\"", ""},
      {"engine/src/ui/text.cpp", "#include \"ui/font_face.h\"", ""},
      {"engine/src/app/app.cpp", "#include \"app/app_platform.h\"", ""},  // the engine's app module, not app/
      {"engine/backends/sdl/app/sdl_platform.cpp", "#include \"sdl/input/sdl_input.h\"", ""},
      // the layers above the engine
      {"engine/src/core/log.cpp", "#include \"game/core/util.h\"", "the engine knows nothing of the game"},
      {"engine/src/core/log.cpp", "#include \"../../../content/audio/keyed_sounds.h\"", "must not include content/"},
      {"game/core/util.cpp", "#include \"content/audio/keyed_sounds.h\"", "game/ must not include content/"},
      {"game/ui/popup.cpp", "#include \"app/systems.h\"", "game/ must not include app/"},
      {"content/templates/popups.cpp", "#include \"app/systems.h\"", "content/ must not include app/"},
      {"game/core/util.cpp", "#include \"tests/support/game/game_run.h\"", "game/ must not include tests/"},
      {"app/main.cpp", "#include \"tools/content_check/cpp_lexer.h\"", "app/ must not include tools/"},
      {"game/core/util.cpp", "#include \"engine/src/render/texture_cache.h\"", "engine internals"},
      {"app/main.cpp", "#include \"content/templates/popups/popup_templates.h\"", ""},
      {"content/audio/keyed_sounds.cpp", "#include \"game/audio/sound_manager.h\"", ""},
      {"game/core/util.cpp", "#include \"eng/render/sprite_renderer.h\"", ""},
      {"game/core/util.cpp", "#include \"sibling.h\"", ""},
      {"app/main.cpp", "#include \"demo_scene.h\"", ""},
      // the dev server's facade: the one way from app/ into tools/, and held to app/'s rules itself
      {"app/systems.cpp", "#include \"tools/dev_server/embedded_server.h\"", ""},
      {"content/scenes/x.cpp", "#include \"tools/dev_server/embedded_server.h\"", "content/ must not include tools/"},
      {"app/systems.cpp", "#include \"tools/dev_server/dev_server.h\"", "app/ must not include tools/"},
      {"tools/dev_server/embedded_server.h", "#include <httplib.h>", "cpp-httplib is a third-party library"},
      {"tools/dev_server/embedded_server.h", "#include <nlohmann/json.hpp>", "nlohmann-json is a third-party"},
      {"tools/dev_server/embedded_server.h", "#include \"dev_server.h\"", "app/ must not include tools/"},
      {"tools/dev_server/embedded_server.h", "#include \"game/core/build_settings.h\"", ""},
  };
  for (const auto& c : cases) {
    std::vector<Violation> v = rules.Check(c.file, std::string("// a file\n") + c.line + "\n");
    // An allowed include must yield nothing at all. The continue is needed because the checks
    // after it require one violation to look at.
    if (std::string(c.reason).empty()) {
      EXPECT_TRUE(v.empty()) << c.file << ": " << c.line << " -> " << (v.empty() ? "" : Describe(v[0]));
      continue;
    }
    // One include gives one violation, even where several rules might apply, so the reason
    // compared below is the only one reported.
    ASSERT_EQ(v.size(), 1u) << c.file << ": " << c.line;
    EXPECT_EQ(v[0].file, c.file);
    EXPECT_EQ(v[0].line, 2);
    EXPECT_NE(v[0].reason.find(c.reason), std::string::npos) << c.file << ": " << c.line << " -> " << v[0].reason;
  }
}

TEST(IncludeRules, DescribeNamesFileLineAndIncludeAsWritten) {
  // The callback denies that any file exists, yet the SDL2 header must still be reported:
  // recognising a third-party header can't depend on finding it on disk.
  IncludeRules rules(Modules(), [](const std::string&) { return false; });
  std::vector<Violation> v = rules.Check("game/core/util.cpp", "#include <vector>\n\n#include <SDL2/SDL.h>\n");
  ASSERT_EQ(v.size(), 1u);
  // rfind with start position 0 can match only at the beginning, so this is a prefix test. The
  // reason may go on after the quoted part, but file, line and directive have to lead the message.
  EXPECT_EQ(Describe(v[0]).rfind("game/core/util.cpp:3: #include <SDL2/SDL.h>: SDL2 is a third-party library", 0), 0u)
      << Describe(v[0]);
  // Placement looks at where a file lies, not at what it includes. No module claims gadgets, so
  // that file is a problem. The ui folder is claimed by render through FOLDERS, and game/ lies
  // outside the module table, so both of those give an empty string.
  EXPECT_EQ(rules.PlacementProblem("engine/src/gadgets/x.cpp"),
            "engine/src/gadgets/x.cpp: in no module's folder (engine/CMakeLists.txt): nothing builds or owns it");
  EXPECT_EQ(rules.PlacementProblem("engine/src/ui/x.cpp"), "");
  EXPECT_EQ(rules.PlacementProblem("game/core/x.cpp"), "");
}

// Builds a repository with one example of each outcome: a new break, a known one, a stale entry, a
// malformed entry, a misplaced file and a module without a folder.
TEST(IncludeTree, ReportsBreaksHonoursKnownOnesAndFlagsStaleEntries) {
  testing_support::TempDir dir;
  const fs::path root = dir.path();
  Write(root / "engine/CMakeLists.txt",
        "eng_module(core)\neng_module(tween DEPS eng_core)\neng_module(render DEPS eng_tween)\neng_module(net DEPS "
        "eng_core)\n");
  Write(root / "engine/include/eng/core/log.h", "#pragma once\n#include <string>\n");
  Write(root / "engine/src/render/texture.cpp", "#include \"eng/core/log.h\"\n#include <SDL.h>\n");
  Write(root / "engine/src/tween/tween.cpp", "#include \"eng/render/sprite.h\"\n");
  // Includes nothing, so its only fault is its place. It still counts as a checked file.
  Write(root / "engine/src/gadgets/gadget.cpp", "int x;\n");
  Write(root / "game/core/util.cpp", "#include \"eng/core/log.h\"\n\n#include <box2d/box2d.h>\n");
  Write(root / "game/core/notes.txt", "#include <SDL.h>\n");  // not a source
  Write(root / "content/a.cpp", "#include \"game/core/util.h\"\n");
  // The dev server's facade is checked with the layers, as part of app/.
  Write(root / "app/main.cpp", "#include \"tools/dev_server/embedded_server.h\"\n");
  Write(root / "tools/dev_server/embedded_server.h", "#pragma once\n#include <httplib.h>\n");
  Write(root / "tools/dev_server/dev_server.h", "#include <httplib.h>\n");  // not app/'s business
  Write(root / "known.txt",
        "# known\nengine/src/render/texture.cpp SDL.h   # being moved\nengine/src/net/gone.cpp SDL.h\nbad line here\n");

  Report r = CheckTree(root, root / "known.txt");
  EXPECT_FALSE(r.ok());
  // The eight are log.h, texture.cpp, tween.cpp, gadget.cpp, util.cpp, a.cpp, main.cpp and
  // embedded_server.h. The text file and dev_server.h are left out.
  EXPECT_EQ(r.filesChecked, 8);
  std::vector<std::string> broken;
  for (const Violation& v : r.violations) broken.push_back(v.file + ":" + std::to_string(v.line));
  EXPECT_EQ(broken, (std::vector<std::string>{"engine/src/tween/tween.cpp:1", "game/core/util.cpp:3",
                                              "tools/dev_server/embedded_server.h:2"}));
  ASSERT_EQ(r.problems.size(), 4u);
  // Searches all problems for a fragment, so the checks below don't depend on the order in which
  // they are reported. The count of four above makes sure that nothing else slipped in.
  auto has = [&](const std::string& part) {
    for (const std::string& p : r.problems)
      if (p.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("known.txt: known violations line 4"));
  EXPECT_TRUE(has("known.txt:3: engine/src/net/gone.cpp no longer breaks a rule with SDL.h: remove the entry"));
  EXPECT_TRUE(has("engine/src/gadgets/gadget.cpp: in no module's folder"));
  EXPECT_TRUE(has("engine/CMakeLists.txt:4: module net lists folder net, which exists neither"));
}

// The counterpart without any break, where a false alarm would show. The core module has only a
// header under engine/include/eng/ and render only sources, so a folder in either place is enough
// for a module.
TEST(IncludeTree, CleanTreePasses) {
  testing_support::TempDir dir;
  const fs::path root = dir.path();
  Write(root / "engine/CMakeLists.txt", "eng_module(core)\neng_module(render DEPS eng_core)\n");
  Write(root / "engine/include/eng/core/log.h", "#pragma once\n");
  Write(root / "engine/src/render/sprite.cpp", "#include \"eng/core/log.h\"\n");
  Write(root / "engine/backends/sdl/render/sdl.cpp", "#include <SDL.h>\n#include \"eng/core/log.h\"\n");
  Write(root / "app/main.cpp", "#include \"eng/core/log.h\"\n");
  // An empty path means that there is no list of known violations.
  Report r = CheckTree(root, {});
  EXPECT_TRUE(r.ok()) << (r.violations.empty() ? r.problems.front() : Describe(r.violations.front()));
  EXPECT_EQ(r.filesChecked, 4);
}

// Checks the compiler's search paths instead of the source text: a header folder that reaches
// game/ or app/ would let their files include what the layer rules forbid.
TEST(IncludeDirectories, OnlyTheRootAndEngineIncludeReachTheGame) {
  testing_support::TempDir dir;
  const fs::path root = dir / "repo";
  const fs::path build = dir / "repo" / "build";
  fs::create_directories(build);
  const std::string r = root.string(), b = build.string();
  // The raw string is broken off wherever a temporary path has to be spliced in. The entries cover
  // both forms of the format, a single command string and an arguments array with -I apart from
  // its folder. The file "../app/main.cpp" is relative to the entry's directory, so from
  // repo/build it means repo/app/main.cpp; "generated" likewise means repo/build/generated, which
  // is accepted. The entries for engine/ and tests/ have folders of their own that must raise no
  // complaint.
  const std::string commands = R"([
    {"directory": ")" + b + R"(", "file": ")" +
                               r + R"(/game/core/util.cpp",
     "command": "/usr/bin/c++ -I)" +
                               r + " -I" + r + R"(/engine/include -isystem /usr/include/SDL2 -c x.cpp"},
    {"directory": ")" + b + R"(", "file": ")" +
                               r + R"(/game/core/words.cpp",
     "command": "/usr/bin/c++ -isystem /usr/include/SDL2 -c words.cpp"},
    {"directory": ")" + b + R"(", "file": ")" +
                               r + R"(/engine/src/render/texture.cpp",
     "command": "/usr/bin/c++ -I)" +
                               r + R"(/engine/src -isystem /usr/include/SDL2 -c t.cpp"},
    {"directory": ")" + b + R"(", "file": "../app/main.cpp",
     "arguments": ["/usr/bin/c++", "-I", "generated", "-I", ")" +
                               r + R"(/engine/src", "-c", "main.cpp"]},
    {"directory": ")" + b + R"(", "file": ")" +
                               r + R"(/tests/game/core/util_test.cpp",
     "command": "/usr/bin/c++ -I)" +
                               r + R"(/tests -c u.cpp"}
  ])";
  Write(build / "compile_commands.json", commands);
  std::vector<std::string> problems = CheckIncludeDirectories(build / "compile_commands.json", root, build);
  // SDL2's folder once for game/ (not again for a second game file), engine/src for app/.
  ASSERT_EQ(problems.size(), 2u) << problems.front();
  EXPECT_EQ(problems[0].rfind("game/core/util.cpp: include directory /usr/include/SDL2 reaches game/", 0), 0u)
      << problems[0];
  // The file is named relative to the root, although its entry gives it relative to the build
  // folder.
  EXPECT_EQ(problems[1].rfind("app/main.cpp: include directory " + (root / "engine/src").string() + " reaches app/", 0),
            0u)
      << problems[1];

  // A database that can't be parsed or opened has to come back as one problem. An empty result
  // would look like a pass.
  Write(build / "broken.json", "{ not json");
  EXPECT_EQ(CheckIncludeDirectories(build / "broken.json", root, build).size(), 1u);
  EXPECT_EQ(CheckIncludeDirectories(build / "missing.json", root, build).size(), 1u);
}
