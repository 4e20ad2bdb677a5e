/*
 * Tests the content checker, which reads C++ sources and XML and TSV tables, collects the names
 * they use and compares them with what is baked or defined elsewhere. Tree writes a small correct
 * repository and bake into a temporary folder; a test damages it, then looks at the CheckReport
 * from Check() and at the exit status and text from Tool(). Both go by the repository's real rules
 * file, so a changed rule can break the fixture tests. The last test applies the checker to the
 * repository itself and needs NAUTILO_ASSETS.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "content_checker.h"
#include "reference_registry.h"
#include "support/light/temp_dir.h"

using namespace nautilo::content_check;
namespace fs = std::filesystem;

namespace {

const fs::path kRepo = NAUTILO_REPO_DIR;
const fs::path kRules = kRepo / "tools/content_check/references.txt";

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

Outcome RunTool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  Outcome o;
  o.status = RunContentCheck(args, out, err);
  o.out = out.str();
  o.err = err.str();
  return o;
}

// A small repository and bake that pass the check; each test adds mistakes.
class Tree {
public:
  Tree() {
    Source("game/play.cpp", R"src(#include "game/core/names.h"
// Commented-out references are not checked: GetWord("gone_word", lang);
/* eng::Resources::Load<eng::Sprite>("Art/Gone/away"); */
void Play(AudioController* audio, const std::string& path, ELanguage lang) {
  std::string hello = DataManager::GetWord("hello", lang);
  PopupController::GetPopupByKey("quit");
  audio->PlayClipByKey(
      "bgm_sea");
  eng::SceneManager::LoadSceneAsync("Lobby");
  auto body = eng::Resources::Load<eng::Sprite>(Fish::kBody);
  auto clip = eng::Resources::LoadOrNull<eng::ClipAsset>("Clips/Fish/idle");
  auto any = eng::Resources::LoadOrNull<eng::Sprite>(path);   // a variable: not checked
  auto glued = eng::Resources::Load<eng::Sprite>("Art/" + path);
  eng::Log::Warning("Art/Fish/body is the fish's body");      // a message, not a path
  auto text = R"(eng::Resources::Load<eng::Sprite>("Art/Raw/none"))";
  auto sign = eng::Resources::Load<eng::Template>("Sign");
  XmlManager::ReadXmlToDic(kWordsResource, words);
}
)src");
    // Gives play.cpp its two constants: Fish::kBody resolves to a sprite path, kWordsResource to
    // "words", which is looked up as Xml/words.
    Source("game/core/names.h", R"(#pragma once
namespace nautilo {
struct Fish {
  static constexpr const char* kBody = "Art/Fish/body";
};
constexpr const char* kWordsResource = "words";
// Declarations name nothing.
void PlayClipByKey(const std::string& activatorKey);
}  // namespace nautilo
)");
    // Supplies the definitions that play.cpp refers to: the scene Lobby, the template Sign and the
    // audio key bgm_sea. Take one away and the clean tree has a missing name. A narration key set
    // here is checked in turn: narr_hello needs a line in lines.tsv and baked voices.
    Source("content/lobby.cpp", R"(void BuildLobby() {
  auto* music = go->AddComponent<AudioClipActivator>();
  music->activatorKey = "bgm_sea";
  auto* voice = go->AddComponent<AudioClipActivator>();
  voice->activatorKey = "narr_hello";
  auto* label = go->AddComponent<TextByLanguage>();
  label->key = "hello";
  AddImage(*rect, "UI/Panels/popup", kWhite);
  UiClip("Sound/Common/pop");
}
void RegisterAll() {
  eng::SceneManager::Register("Lobby", BuildLobby);
  eng::Templates::Register("Sign", BuildSign);
  CopyOut("Sound/Common/pop.wav");  // a baked file named with its extension
}
)");
    Source("assets/xml/words.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<data>
  <word key="hello" korWord="안녕" engWord="Hello"/>
  <word key="btn_ok" korWord="확인" engWord="OK"/>
</data>
)");
    Source("assets/xml/popups.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<data>
  <popup key="quit" popupModel="OneButton" mainWordKey="hello" btn1WordKey="btn_ok"/>
</data>
)");
    // The line has text in both languages, so two voice files are baked below: the Korean as .wav
    // and the English as .ogg, which covers both accepted extensions.
    Source("assets/voice/lines.tsv", "key\tko\ten\n# the title\nnarr_hello\t안녕\tHello\n");
    for (const char* baked :
         {"Art/Fish/body.png", "Clips/Fish/idle.clip.json", "UI/Panels/popup.png", "Sound/Common/pop.wav",
          "Voice/narr_hello_ko.wav", "Voice/narr_hello_en.ogg", "Xml/words.xml", "Xml/popups.xml"})
      Bake(baked);
  }

  fs::path repo() const { return dir_ / "repo"; }
  fs::path assets() const { return dir_ / "bake"; }

  // Replaces the whole file if it exists, since ofstream truncates. The cases below rely on that
  // to swap in a damaged words.xml or lines.tsv, so such text must repeat whatever entries the
  // tree still needs.
  void Source(const std::string& rel, const std::string& text) {
    const fs::path p = repo() / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  void Bake(const std::string& rel) {
    const fs::path p = assets() / rel;
    fs::create_directories(p.parent_path());
    // One byte is enough: the clean tree passes on these stubs, because word and popup keys come
    // from the XML under the repository, not from the baked copy.
    std::ofstream(p, std::ios::binary) << "x";
  }
  // fs::remove returns false for an absent file without throwing, so a mistyped path would leave
  // the tree clean and the test would fail only for want of a finding.
  void Unbake(const std::string& rel) { fs::remove(assets() / rel); }

  // "file:line" of the first line of `rel` that holds `marker`.
  std::string At(const std::string& rel, const std::string& marker) const {
    // Reads the file as it is now, so call this after the mistake is written. Lines count from 1,
    // as in the checker's sites.
    std::ifstream in(repo() / rel);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
      ++n;
      if (line.find(marker) != std::string::npos) return rel + ":" + std::to_string(n);
    }
    ADD_FAILURE() << marker << " is not in " << rel;
    return rel + ":?";
  }

  CheckReport Check() const { return ContentChecker::Run({repo(), assets()}, ReferenceRegistry::Load(kRules)); }
  Outcome Tool(std::vector<std::string> extra = {}) const {
    std::vector<std::string> args{"--repo",          repo().string(), "--assets",
                                  assets().string(), "--registry",    kRules.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunTool(args);
  }

private:
  // Owns everything on disk: repo/ and bake/ lie inside it and go when the Tree does. It is built
  // before the constructor body runs, which already needs it for the paths.
  testing_support::TempDir dir_;
};

std::string Lines(const CheckReport& report) {
  std::string out;
  for (const Finding& f : report.missing)
    out += f.site.file + ":" + std::to_string(f.site.line) + ": " + f.message + "\n";
  return out;
}

}  // namespace

TEST(ContentCheckFixture, ACleanTreePassesAndEveryKindOfNameWasLookedUp) {
  Tree tree;
  const CheckReport report = tree.Check();
  EXPECT_TRUE(report.missing.empty()) << Lines(report);
  EXPECT_EQ(report.filesScanned, 3u);

  // Flattens each checked name to one string such as "audio-key defined narr_hello
  // @content/lobby.cpp:5", where `defined` marks a place that sets a name rather than uses it. The
  // set drops duplicates, so count() below gives 0 or 1.
  std::set<std::string> checked;
  for (const CheckedName& c : report.checked)
    checked.insert(std::string(KindName(c.kind)) + (c.defines ? " defined " : " ") + c.name + " @" + c.site.file + ":" +
                   std::to_string(c.site.line));
  // A sample, not the full list: further checked names don't fail the loop. Art/Fish/body is
  // checked twice, as a sprite where play.cpp uses the constant and as a plain resource where
  // names.h spells out the path.
  for (const char* expected : {
           "word hello @game/play.cpp:5",
           "popup quit @game/play.cpp:6",
           "audio-key bgm_sea @game/play.cpp:8",  // the line of the literal, not of the call
           "scene Lobby @game/play.cpp:9",
           "sprite Art/Fish/body @game/play.cpp:10",  // through the constant Fish::kBody
           "clip Clips/Fish/idle @game/play.cpp:11",
           "template Sign @game/play.cpp:16",
           "xml Xml/words @game/play.cpp:17",
           "audio-key defined narr_hello @content/lobby.cpp:5",
           "word hello @content/lobby.cpp:7",
           "sprite UI/Panels/popup @content/lobby.cpp:8",
           "audio Sound/Common/pop @content/lobby.cpp:9",
           "scene defined Lobby @content/lobby.cpp:12",
           "template defined Sign @content/lobby.cpp:13",
           "resource Sound/Common/pop.wav @content/lobby.cpp:14",
           "word btn_ok @assets/xml/popups.xml:3",
           "resource Art/Fish/body @game/core/names.h:4",
       })
    EXPECT_EQ(checked.count(expected), 1u) << expected << " was not checked; checked:\n"
                                           << [&] {
      // gtest evaluates the streamed message just when the expectation fails, so this list costs
      // nothing on a pass.
      std::string all;
      for (const auto& c : checked) all += "  " + c + "\n";
      return all;
    }();
  // Nothing from comments, raw strings or messages.
  for (const std::string& c : checked) {
    EXPECT_EQ(c.find("gone_word"), std::string::npos) << c;
    EXPECT_EQ(c.find("Art/Gone"), std::string::npos) << c;
    EXPECT_EQ(c.find("Art/Raw"), std::string::npos) << c;
  }

  // The variable and the concatenation are not checkable, and say so.
  std::vector<std::string> unchecked;
  for (const Unchecked& u : report.unchecked)
    unchecked.push_back(u.site.file + ":" + std::to_string(u.site.line) + " " + u.text);
  // The text keeps the argument's source spelling, quotes included. Comparing whole vectors also
  // fixes the order and rules out further entries, so the PlayClipByKey declaration in names.h
  // must not show up here.
  EXPECT_EQ(unchecked, (std::vector<std::string>{"game/play.cpp:12 path", "game/play.cpp:13 \"Art/\" + path"}));

  const Outcome tool = tree.Tool();
  EXPECT_EQ(tool.status, 0) << tool.out << tool.err;
  EXPECT_NE(tool.out.find("3 source files"), std::string::npos) << tool.out;
  EXPECT_NE(tool.out.find("0 problems"), std::string::npos) << tool.out;
  const Outcome verbose = tree.Tool({"--verbose"});
  EXPECT_NE(verbose.out.find("game/play.cpp:12: not checked: sprite given as `path`"), std::string::npos)
      << verbose.out;
}

TEST(ContentCheckFixture, EachMistakeIsReportedByNameAtTheLineThatMakesIt) {
  const struct {
    const char* name;
    // Applied to a fresh clean Tree, so a case writes just what it breaks. `says` is matched as
    // part of the message and can therefore leave out a tail such as the list of accepted files.
    std::function<void(Tree&)> mistake;
    // "file:line" is found from the marker in that file; every finding must
    // be about `item` (the mistake is all that is wrong).
    std::string file, marker, item, says;
  } cases[] =
      {
          {"sprite, call over lines with comments",
           [](Tree& t) {
    // The path is two literals that the compiler joins: "Art/Fish/" and "fin". Comments around
    // them must be skipped, even the one with a quoted path, and the finding belongs to the line
    // of the first literal, 3, not to the call on 2.
    t.Source("game/fin.cpp",
             "void F() {\n  auto s = eng::Resources::Load<eng::Sprite>(  // the fin\n"
             "      /* not \"Art/Nope\" */ \"Art/Fish/\"  // glued by the compiler\n      \"fin\");\n}\n");
           },
           "game/fin.cpp", "\"Art/Fish/\"", "Art/Fish/fin",
           "missing sprite \"Art/Fish/fin\" (eng::Resources::Load): no Art/Fish/fin.png"},
          {"clip",
           [](Tree& t) {
    t.Source("game/c.cpp", "auto c = eng::Resources::Load<eng::ClipAsset>(\"Clips/Fish/swim\");\n");
           },
           "game/c.cpp", "swim", "Clips/Fish/swim",
           "missing clip \"Clips/Fish/swim\" (eng::Resources::Load): no Clips/Fish/swim.clip.json"},
    {"audio clip of a builder",
     [](Tree& t) { t.Source("content/s.cpp", "void B() { x->clip = UiClip(\"Sound/Common/pip\"); }\n"); },
     "content/s.cpp", "pip", "Sound/Common/pip",
     "missing audio \"Sound/Common/pip\" (UiClip): no Sound/Common/pip.ogg or Sound/Common/pip.wav"},
    {"word key", [](Tree& t) { t.Source("game/w.cpp", "auto w = DataManager::GetWord(\"bye\", lang);\n"); },
     "game/w.cpp", "bye", "bye", "missing word \"bye\" (DataManager::GetWord): not in assets/xml/words.xml"},
    {"word without English",
     [](Tree& t) {
    t.Source("assets/xml/words.xml",
             "<data>\n  <word key=\"hello\" korWord=\"안녕\" engWord=\"Hello\"/>\n"
             "  <word key=\"btn_ok\" korWord=\"확인\" engWord=\"\"/>\n</data>\n");
     },
     "assets/xml/popups.xml", "btn_ok", "btn_ok",
     "word \"btn_ok\" (btn1WordKey of popup \"quit\") has no engWord (assets/xml/words.xml:3)"},
      {"word key set on a label",
       [](Tree& t) { t.Source("content/l.cpp", "void B() {\n  label->key = \"hullo\";\n}\n"); }, "content/l.cpp",
       "hullo", "hullo", "missing word \"hullo\" (member key)"},
      {"duplicate word key",
       [](Tree& t) {
    t.Source("assets/xml/words.xml",
             "<data>\n  <word key=\"hello\" korWord=\"안녕\" engWord=\"Hello\"/>\n"
             "  <word key=\"btn_ok\" korWord=\"확인\" engWord=\"OK\"/>\n"
             "  <word key=\"hello\" korWord=\"또\" engWord=\"Again\"/>\n</data>\n");
       },
       "assets/xml/words.xml", "Again", "hello", "duplicate word key \"hello\" (first on line 2)"},
      {"popup key",
       [](Tree& t) { t.Source("game/p.cpp", "void F() { PopupController::GetPopupByKey(\"no_popup\"); }\n"); },
       "game/p.cpp", "no_popup", "no_popup",
       "missing popup \"no_popup\" (PopupController::GetPopupByKey): not in assets/xml/popups.xml"},
      {"word key of a popup",
       [](Tree& t) {
    // The element spans two lines and btn_stay is on the second, but the finding carries the line
    // where <popup opens; hence that marker.
    t.Source("assets/xml/popups.xml",
             "<data>\n  <popup key=\"quit\" popupModel=\"TwoButton\" mainWordKey=\"hello\"\n"
             "         btn1WordKey=\"btn_ok\" btn2WordKey=\"btn_stay\"/>\n</data>\n");
       },
       "assets/xml/popups.xml", "<popup", "btn_stay",
       "missing word \"btn_stay\" (btn2WordKey of popup \"quit\"): not in assets/xml/words.xml"},
      {"template",
       [](Tree& t) {
    t.Source("game/t.cpp", "auto a = eng::Resources::Load<eng::Template>(\"PopupResources/Prefabs/Advertisement\");\n");
       },
       "game/t.cpp", "Advertisement", "PopupResources/Prefabs/Advertisement",
       "missing template \"PopupResources/Prefabs/Advertisement\" (eng::Resources::Load): no builder registers it"},
      {"scene", [](Tree& t) { t.Source("game/sc.cpp", "void F() { eng::SceneManager::LoadScene(\"Title\"); }\n"); },
       "game/sc.cpp", "Title", "Title",
       "missing scene \"Title\" (eng::SceneManager::LoadScene): no builder registers it"},
      {"scene of the scene configurations",
       [](Tree& t) {
    // This table isn't part of the clean tree. Lobby is registered in lobby.cpp and passes;
    // Chapter_Whale has no registration and is the one name reported.
    t.Source("assets/xml/sceneConfigurations.xml",
             "<data>\n  <scene key=\"Lobby\"/>\n  <scene key=\"Chapter_Whale\"/>\n</data>\n");
       },
       "assets/xml/sceneConfigurations.xml", "Chapter_Whale", "Chapter_Whale",
       "missing scene \"Chapter_Whale\" (key of scene \"Chapter_Whale\")"},
      {"audio key nobody sets",
       [](Tree& t) { t.Source("game/a.cpp", "void F(AudioController* a) { a->StopClipByKey(\"eff_boing\"); }\n"); },
       "game/a.cpp", "eff_boing", "eff_boing",
       "missing audio-key \"eff_boing\" (StopClipByKey): no builder sets it (AddSoundKey or AddMusicKey or "
       "AddLoopingSoundKey or AddNarrationKey or "
       "activatorKey in content/)"},
      {"narration line missing",
       [](Tree& t) { t.Source("content/n.cpp", "void B() {\n  narrator->activatorKey = \"narr_goodbye\";\n}\n"); },
       "content/n.cpp", "narr_goodbye", "narr_goodbye",
       "missing narration \"narr_goodbye\": no line \"narr_goodbye\" in assets/voice/lines.tsv"},
      {"narration line not baked in English", [](Tree& t) { t.Unbake("Voice/narr_hello_en.ogg"); }, "content/lobby.cpp",
       "narr_hello", "narr_hello",
       "narration \"narr_hello\" is not baked: no Voice/narr_hello_en.ogg or Voice/narr_hello_en.wav"},
      {"narration line without Korean",
       [](Tree& t) { t.Source("assets/voice/lines.tsv", "key\tko\ten\nnarr_hello\t\tHello\n"); }, "content/lobby.cpp",
       "narr_hello", "narr_hello", "narration \"narr_hello\" has no Korean text (assets/voice/lines.tsv:2)"},
      {"constant of a header",
       [](Tree& t) {
    t.Source("game/k.h", "namespace n { inline constexpr const char kTail[] = \"Art/Fish/\" \"tail\"; }\n");
    t.Source("game/k.cpp", "#include \"game/k.h\"\nvoid F() {\n  UiSprite(n::kTail);\n}\n");
       },
       "game/k.cpp", "kTail", "Art/Fish/tail", "missing sprite \"Art/Fish/tail\" (UiSprite)"},
      {"macro constant",
       [](Tree& t) { t.Source("game/m.cpp", "#define GILL \"Art/Fish/gill\"\nvoid F() { UiSprite(GILL); }\n"); },
       "game/m.cpp", "UiSprite", "Art/Fish/gill", "missing sprite \"Art/Fish/gill\" (UiSprite)"},
      {"path literal outside any known call",
       [](Tree& t) {
    // No known call is involved; the literals are checked as asset paths in their own right. Of
    // the two, Art/Fish/body is baked and passes.
    t.Source("app/table.cpp", "const char* kParts[] = {\n  \"Art/Fish/body\",\n  \"Art/Fish/eye\",\n};\n");
       },
       "app/table.cpp", "eye", "Art/Fish/eye", "missing resource \"Art/Fish/eye\" (path literal)"},
      {"pattern rule",
       [](Tree& t) {
    // The source holds just the last part of the name; the rule puts UI/Buttons/pill_ before the
    // argument, so purple becomes UI/Buttons/pill_purple.
    t.Source("content/b.cpp", "void B() { CreatePillButton(\"Buy\", *panel, {0, 0}, {0, 0}, \"purple\"); }\n");
       },
       "content/b.cpp", "purple", "UI/Buttons/pill_purple",
       "missing sprite \"UI/Buttons/pill_purple\" (CreatePillButton)"},
      {"path that leaves the asset root",
       [](Tree& t) { t.Source("game/r.cpp", "auto s = eng::Resources::Load<eng::Sprite>(\"Art/../../secret\");\n"); },
       "game/r.cpp", "secret", "Art/../../secret",
       "refused sprite path \"Art/../../secret\" (eng::Resources::Load): it has a \"..\" segment"},
      {"empty folder",
       [](Tree& t) { t.Source("game/f.cpp", "auto all = eng::Resources::LoadAll<eng::Sprite>(\"Art/Coral\");\n"); },
       "game/f.cpp", "Coral", "Art/Coral",
       "missing sprite folder \"Art/Coral\" (eng::Resources::LoadAll): no .png file under Art/Coral/"},
      {"xml table",
       [](Tree& t) { t.Source("game/x.cpp", "void F() { XmlManager::ReadXmlToList<Chart>(\"rhythm\", charts); }\n"); },
       "game/x.cpp", "rhythm", "Xml/rhythm",
       "missing xml \"Xml/rhythm\" (XmlManager::ReadXmlToList): no Xml/rhythm.xml"},
      {"word table not baked", [](Tree& t) { t.Unbake("Xml/words.xml"); }, "game/play.cpp", "kWordsResource",
       "Xml/words", "missing xml \"Xml/words\" (XmlManager::ReadXmlToDic)"},
      };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tree tree;
    c.mistake(tree);
    const CheckReport report = tree.Check();
    const std::string where = tree.At(c.file, c.marker);
    bool found = false;
    // One finding must have both the place and the text; matching them in different findings isn't
    // enough.
    for (const Finding& f : report.missing)
      found = found ||
              (f.site.file + ":" + std::to_string(f.site.line) == where && f.message.find(c.says) != std::string::npos);
    EXPECT_TRUE(found) << "expected at " << where << ": " << c.says << "\ngot:\n" << Lines(report);
    // Guards against side effects: a mistake that also sets off a finding about some other name
    // fails here. Repeated findings about the same name are accepted.
    for (const Finding& f : report.missing) EXPECT_EQ(f.name, c.item) << "also reported: " << f.message;

    const Outcome tool = tree.Tool();
    EXPECT_EQ(tool.status, 1) << tool.out << tool.err;
    EXPECT_NE(tool.out.find(where + ": "), std::string::npos) << tool.out;
  }
}

TEST(ContentCheckFixture, ReportsEveryMistakeOfOneRunAndOnlyThose) {
  Tree tree;
  tree.Source("game/many.cpp",
              "void F(AudioController* a) {\n"
              "  DataManager::GetWord(\"w1\", l);\n"
              "  DataManager::GetWord(\"hello\", l);\n"
              "  a->PlayClipByKey(\"k1\"); a->PlayClipByKey(\"bgm_sea\");\n"
              "  UiSprite(\"Art/Fish/body\"); UiSprite(\"Art/x1\");\n"
              "}\n");
  const CheckReport report = tree.Check();
  std::vector<std::string> got;
  for (const Finding& f : report.missing) got.push_back(f.site.file + ":" + std::to_string(f.site.line) + " " + f.name);
  EXPECT_EQ(got, (std::vector<std::string>{"game/many.cpp:2 w1", "game/many.cpp:4 k1", "game/many.cpp:5 Art/x1"}))
      << Lines(report);
}

TEST(ContentCheckFixture, ALocalConstantNamesOnlyWhatItsOwnFileUses) {
  Tree tree;
  tree.Source("game/one.cpp", "void A() {\n  const std::string kPic = \"UI/Panels/popup\";\n  UiSprite(kPic);\n}\n");
  // kTip has a value the checker could find, but it is in an unnamed namespace of two.cpp, so
  // three.cpp must not pick it up.
  tree.Source("game/two.cpp", "namespace {\nconstexpr const char* kTip = \"Art/Fish/tip\";\n}\n");
  tree.Source("game/three.cpp",
              "void B(const std::string& kPic, const char* kTip) {\n  UiSprite(kPic);\n  UiSprite(kTip);\n}\n");
  const CheckReport report = tree.Check();
  bool resolved = false;
  for (const CheckedName& c : report.checked)
    resolved = resolved || (c.site.file == "game/one.cpp" && c.site.line == 3 && c.name == "UI/Panels/popup");
  EXPECT_TRUE(resolved);
  std::vector<std::string> unchecked;
  for (const Unchecked& u : report.unchecked)
    if (u.site.file == "game/three.cpp") unchecked.push_back(std::to_string(u.site.line) + " " + u.text);
  EXPECT_EQ(unchecked, (std::vector<std::string>{"2 kPic", "3 kTip"}));
  // The anonymous namespace's path is still a path literal of its own file.
  std::vector<std::string> got;
  for (const Finding& f : report.missing) got.push_back(f.site.file + ":" + std::to_string(f.site.line) + " " + f.name);
  EXPECT_EQ(got, (std::vector<std::string>{"game/two.cpp:2 Art/Fish/tip"})) << Lines(report);
}

// 0 is a clean run, 1 a run that found problems, 2 a run that couldn't be done: a missing asset
// folder, a bad rules file or a bad command line.
TEST(ContentCheckFixture, ExitStatusTellsMissingFromCouldNotRun) {
  Tree tree;
  EXPECT_EQ(tree.Tool().status, 0);

  const Outcome noAssets = RunTool(
      {"--repo", tree.repo().string(), "--assets", (tree.repo() / "nowhere").string(), "--registry", kRules.string()});
  EXPECT_EQ(noAssets.status, 2);
  EXPECT_NE(noAssets.err.find("no such asset folder"), std::string::npos) << noAssets.err;

  tree.Source("bad_rules.txt", "scan game\ncall UiSprite zero sprite\n");
  const Outcome badRules = RunTool({"--repo", tree.repo().string(), "--assets", tree.assets().string(), "--registry",
                                    (tree.repo() / "bad_rules.txt").string()});
  EXPECT_EQ(badRules.status, 2);
  EXPECT_NE(badRules.err.find("bad_rules.txt:2:"), std::string::npos) << badRules.err;

  EXPECT_EQ(RunTool({"--frobnicate"}).status, 2);
  EXPECT_EQ(RunTool({"--repo"}).status, 2);

  // The table breaks off inside a tag. An unreadable table in the repository counts as a finding:
  // status 1, reported on the output stream, not the 2 of a run that can't be done.
  tree.Source("assets/xml/words.xml", "<data><word key=\"hello\" korWord=\"x\"");
  const Outcome broken = tree.Tool();
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.out.find("cannot read assets/xml/words.xml"), std::string::npos) << broken.out;
}

TEST(ContentCheckRepository, EveryNameTheGameUsesExistsInTheBake) {
  const char* assets = std::getenv("NAUTILO_ASSETS");
  ASSERT_NE(assets, nullptr) << "NAUTILO_ASSETS is not set";
  ASSERT_TRUE(fs::is_directory(assets)) << assets << ": build the nautilo_assets target";

  const CheckReport report = ContentChecker::Run({kRepo, assets}, ReferenceRegistry::Load(kRules));
  // A scan that finds nothing proves nothing: the tree's own names must be seen.
  std::set<ReferenceKind> kinds;
  for (const CheckedName& c : report.checked) kinds.insert(c.kind);
  for (ReferenceKind k :
       {ReferenceKind::Sprite, ReferenceKind::Audio, ReferenceKind::Xml, ReferenceKind::Template, ReferenceKind::Word})
    EXPECT_TRUE(kinds.count(k)) << "no " << KindName(k) << " name was found in the repository";
  EXPECT_GT(report.filesScanned, 20u);

  // No --registry here, unlike Tool(): the tool has to come up with its rules unaided, which this
  // run covers.
  const Outcome tool = RunTool({"--repo", kRepo.string(), "--assets", assets});
  EXPECT_EQ(tool.status, 0) << tool.out << tool.err;
  EXPECT_TRUE(report.missing.empty()) << "missing in the repository:\n" << Lines(report);
}
