/*
 * Checks the word table, the XML reader below it and the components that show words or pictures in
 * the current language. The fixture writes small tables under a temporary asset root, and the
 * tests then read them through DataManager, XmlManager or ResourceManager. DataManager and
 * Resources each hold on to what they read, so a test that wants a changed file seen has to clear
 * both. The component tests drive GameManager's language and count its listeners to see when a
 * component registers and leaves. The last test uses no fixture and reads the baked table
 * directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "eng/core/error.h"
#include "eng/render/sprite.h"
#include "eng/render/sprite_renderer.h"
#include "eng/render/texture.h"
#include "eng/scene/resources.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/text.h"
#include "game/core/data_manager.h"
#include "game/core/game_manager.h"
#include "game/core/resource_manager.h"
#include "game/core/text_by_language.h"
#include "game/core/update_sprite_by_language.h"
#include "game/core/xml_manager.h"
#include "support/light/temp_dir.h"
#include "util_fixture.h"

namespace {

using nautilo::DataManager;
using nautilo::ELanguage;
using nautilo::GameManager;

// The raw string keeps each \n in the attributes as two characters, a backslash and an n, which is
// how a line break is spelled in a table. Comments, loose text and an odd element name are mixed
// in on purpose, and the tests count exactly four records here.
constexpr const char* kWords = R"(<?xml version="1.0" encoding="utf-8"?>
<data>
  <!-- a comment between records -->
  <word key="cur_language" korWord="한국어" engWord="English"/>
  text between records
  <word key="two_lines" korWord="고래를\n눌러요" engWord="Tap\nthe whale"/>
  <anything key="many" korWord="\n가\n\n나\n" engWord="a\\nb\"/>
  <word key="plain" korWord="조개" engWord="Clam"/>
</data>
)";

// An asset root of its own with an Xml folder; the table is read afresh.
class WordsTest : public core_test::CoreTest {
protected:
  testing_support::TempDir dir;
  // Member initialisers run before the constructor body, so this holds the old root before the
  // body replaces it.
  std::filesystem::path previousRoot = eng::Resources::assetRoot();

  // The new root is set before the caches are dropped and the table written, so the first lookup
  // in a test can only find this folder's words.xml.
  WordsTest() {
    std::filesystem::create_directories(dir / "Xml");
    eng::Resources::set_assetRoot(dir.path());
    eng::Resources::Clear();
    DataManager::Reset();
    Write("words", kWords);
  }
  // The body runs before the members are destroyed, so the caches are emptied and the old root is
  // back while dir still exists.
  ~WordsTest() override {
    DataManager::Reset();
    eng::Resources::Clear();
    eng::Resources::set_assetRoot(previousRoot);
  }
  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the resource cache is cleared. DataManager is not reset here: a table it has already
  // read stays in use until the test calls Reset.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / "Xml" / (name + ".xml"), std::ios::binary) << text;
    eng::Resources::Clear();
  }
};

TEST_F(WordsTest, GetWordGivesTheTextOfTheLanguageWithBackslashNAsLineBreaks) {
  struct Case {
    const char* key;
    ELanguage language;
    const char* text;
  };
  // The Korean "many" row covers a pair at the start, two in a row and one at the end; each pair
  // gives one line break, so the doubled one leaves an empty line.
  const Case cases[] = {
      {"cur_language", ELanguage::English, "English"},
      {"cur_language", ELanguage::Korean, "한국어"},
      {"two_lines", ELanguage::English, "Tap\nthe whale"},
      {"two_lines", ELanguage::Korean, "고래를\n눌러요"},
      {"many", ELanguage::Korean, "\n가\n\n나\n"},
      // "a\\nb\" : the second backslash starts the pair, the first and the last stay.
      {"many", ELanguage::English, "a\\\nb\\"},
      {"plain", ELanguage::English, "Clam"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DataManager::GetWord(c.key, c.language), c.text) << c.key << " " << static_cast<int>(c.language);
}

TEST_F(WordsTest, TheTableKeepsTheRawTextsAndSkipsCommentsAndTextBetweenRecords) {
  const auto& words = DataManager::wordConfigs();
  ASSERT_EQ(words.size(), 4u);
  const nautilo::WordData& w = words.at("two_lines");
  EXPECT_EQ(w.key, "two_lines");
  // Here the backslash and the n are still two characters, so the change to line breaks belongs to
  // GetWord and not to loading.
  EXPECT_EQ(w.kor, "고래를\\n눌러요");
  EXPECT_EQ(w.eng, "Tap\\nthe whale");
}

TEST_F(WordsTest, AnUnknownKeyIsAnErrorNamingItButAnotherLanguageValueLooksNothingUp) {
  try {
    DataManager::GetWord("no_such_word", ELanguage::English);
    // Reached only if the lookup returns normally; an exception of another type would pass the
    // handler below and fail the test as well.
    ADD_FAILURE() << "no error";
  } catch (const eng::MissingKeyError& e) {
    EXPECT_EQ(e.key(), "no_such_word");
    EXPECT_NE(std::string(e.what()).find("no_such_word"), std::string::npos);
  }
  // The same unknown key that threw above gives an empty string here, so an unsupported language
  // is settled before the key matters. The next check shows that a known key gives no text either.
  EXPECT_EQ(DataManager::GetWord("no_such_word", static_cast<ELanguage>(7)), "");
  EXPECT_EQ(DataManager::GetWord("cur_language", static_cast<ELanguage>(-1)), "");
}

TEST_F(WordsTest, TheTableIsReadOnceAndAFailedReadIsTriedAgain) {
  EXPECT_EQ(DataManager::GetWord("plain", ELanguage::Korean), "조개");
  // Read once: a changed file is not seen.
  Write("words", R"(<data><w key="plain" korWord="바뀜" engWord="changed"/></data>)");
  // Write emptied the resource cache, so the old text can only come from the table DataManager
  // kept.
  EXPECT_EQ(DataManager::GetWord("plain", ELanguage::Korean), "조개");

  // The kept table, the file and the cached resource must all go; with any one left, the next
  // lookup could still succeed and the failure would not be tested.
  DataManager::Reset();
  std::filesystem::remove(dir / "Xml" / "words.xml");
  eng::Resources::Clear();
  try {
    DataManager::GetWord("plain", ELanguage::Korean);
    ADD_FAILURE() << "no error";
  } catch (const eng::ResourceError& e) {
    EXPECT_NE(std::string(e.what()).find("Xml/words"), std::string::npos) << e.what();
  }
  // There is no Reset between the failure and this write, so the lookup below works only if the
  // failed read did not leave the table marked as read.
  Write("words", R"(<data><w key="plain" korWord="다시" engWord="again"/></data>)");
  EXPECT_EQ(DataManager::GetWord("plain", ELanguage::English), "again");
}

TEST_F(WordsTest, BrokenWordTablesFailTheirLoadWithTheProblemNamed) {
  struct Case {
    const char* name;
    const char* xml;
    // Text that must appear in the error message, so that whoever edits the table can find the
    // fault.
    const char* mention;
    bool missingKey;  // MissingKeyError rather than ResourceError
  };
  const Case cases[] = {
      {"malformed", "<data><w key='a' korWord='x' engWord='y'></data>", "words", false},
      {"top element not data", "<words><w key='a' korWord='x' engWord='y'/></words>", "words", false},
      {"duplicate key", "<data><w key='a' korWord='x' engWord='y'/>\n<w key='a' korWord='z' engWord='q'/></data>",
       "\"a\"", false},
      {"record without key", "<data><w korWord='x' engWord='y'/></data>", "key", false},
      {"no Korean text", "<data><w key='a' engWord='y'/></data>", "korWord", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops whatever the previous round left, so that wordConfigs has to read this case's file.
    DataManager::Reset();
    Write("words", c.xml);
    try {
      DataManager::wordConfigs();
      ADD_FAILURE() << "no error";
    } catch (const eng::MissingKeyError& e) {
      // Each handler checks missingKey, so an error of the wrong kind fails the case even when its
      // message contains the right text.
      EXPECT_TRUE(c.missingKey) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.mention), std::string::npos) << e.what();
    } catch (const eng::ResourceError& e) {
      EXPECT_FALSE(c.missingKey) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.mention), std::string::npos) << e.what();
    }
  }
}

// A record type of another table, to show the reader is generic.
struct Note : nautilo::IXmlReadableData {
  std::string key, beat;
  // The key may be absent and becomes an empty string, while beat is read without a fallback.
  void Initialize(const eng::XmlRecord& a) override {
    key = a.GetOr("key", "");
    beat = a.Get("beat");
  }
};

TEST_F(WordsTest, XmlManagerReadsListsInDocumentOrderAndDictionariesByKey) {
  Write("notes", R"(<data>
    <n key="z" beat="1"/>
    <!-- skipped -->
    <n key="a" beat="2" extra="ignored"/>
    <m key="m" beat="3"/>
  </data>)");
  // Starts with one element so that replacing can be told from appending: three records must leave
  // three entries, not four.
  std::vector<Note> list{Note{}};
  nautilo::XmlManager::ReadXmlToList("notes", list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].beat, "1");
  EXPECT_EQ(list[1].beat, "2");
  EXPECT_EQ(list[2].beat, "3");
  nautilo::XmlDic<Note> dic;
  nautilo::XmlManager::ReadXmlToDic("notes", dic);
  ASSERT_EQ(dic.size(), 3u);
  EXPECT_EQ(dic.at("a").beat, "2");
  EXPECT_EQ(dic.at("m").beat, "3");
  EXPECT_THROW(nautilo::XmlManager::ReadXmlToList("missing", list), eng::ResourceError);
  EXPECT_EQ(list.size(), 3u) << "a failed read leaves the list alone";
  // A path that would leave the asset root is refused, never read.
  EXPECT_THROW(nautilo::XmlManager::ReadXmlToList("../words", list), eng::ResourceError);
}

TEST_F(WordsTest, ResourceManagerGivesNoneForAMissingResource) {
  nautilo::XmlManager::LoadTable("words");  // the XML loader is registered from here on
  auto* rm = nautilo::ResourceManager::Instance();
  // The same kind of absence that makes ReadXmlToList throw is reported here as a null result.
  EXPECT_EQ(rm->LoadResourceInPathOrNull<eng::XmlTable>("Xml/nothing"), nullptr);
  auto words = rm->LoadResourceInPathOrNull<eng::XmlTable>("Xml/words");
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(words->records.size(), 4u);
  // With words.xml this makes two files in the folder; a table without records still counts as a
  // loaded one.
  Write("notes", "<data/>");
  EXPECT_EQ(rm->LoadAllResourceInFolderOrNull<eng::XmlTable>("Xml").size(), 2u);
  EXPECT_TRUE(rm->LoadAllResourceInFolderOrNull<eng::XmlTable>("Nowhere").empty());
}

// --- components that follow the language

eng::GameObject* UiObject(const std::string& name) {
  return eng::GameObject::Create(name, nullptr, std::make_unique<eng::RectTransform>());
}

TEST_F(WordsTest, TextByLanguageIsRightWhenShownAndFollowsChangesWhileEnabled) {
  GameManager::Language = ELanguage::English;
  eng::GameObject* go = UiObject("label");
  // While the object is inactive the component can be added and given its key without being
  // enabled, so the enable below already finds the key.
  go->SetActive(false);
  auto* label = go->AddComponent<eng::Text>();
  auto* word = go->AddComponent<nautilo::TextByLanguage>();
  word->key = "two_lines";
  go->SetActive(true);
  EXPECT_EQ(label->text(), "Tap\nthe whale");
  GameManager::SetLanguage(ELanguage::Korean);
  EXPECT_EQ(label->text(), "고래를\n눌러요") << "changed at once, not on a later frame";
  GameManager::SetLanguage(ELanguage::English);
  EXPECT_EQ(label->text(), "Tap\nthe whale");
}

TEST_F(WordsTest, AnInactiveTextByLanguageCatchesUpWhenItIsEnabledAgain) {
  GameManager::Language = ELanguage::Korean;
  eng::GameObject* go = UiObject("label");
  go->SetActive(false);
  auto* label = go->AddComponent<eng::Text>();
  auto* word = go->AddComponent<nautilo::TextByLanguage>();
  word->key = "cur_language";
  go->SetActive(true);
  EXPECT_EQ(label->text(), "한국어");
  // Taken while the label is enabled, so it includes its registration. Later checks compare
  // against this number and do not depend on how many other listeners exist.
  const size_t listening = GameManager::onLanguageChanged->Count();

  go->SetActive(false);
  EXPECT_EQ(GameManager::onLanguageChanged->Count(), listening - 1);
  GameManager::SetLanguage(ELanguage::English);
  EXPECT_EQ(label->text(), "한국어") << "not followed while inactive";
  go->SetActive(true);
  EXPECT_EQ(label->text(), "English");

  // Switches off only the component while its object stays active, the second way to stop
  // following the language.
  word->set_enabled(false);
  GameManager::SetLanguage(ELanguage::Korean);
  EXPECT_EQ(label->text(), "English");
  word->set_enabled(true);
  EXPECT_EQ(label->text(), "한국어");
  EXPECT_EQ(GameManager::onLanguageChanged->Count(), listening) << "one registration, not two";
}

TEST_F(WordsTest, AMissingWordKeyIsLoggedNamingItAndTheFrameGoesOn) {
  eng::GameObject* go = UiObject("label");
  go->SetActive(false);
  auto* label = go->AddComponent<eng::Text>();
  label->set_text("before");
  go->AddComponent<nautilo::TextByLanguage>()->key = "not_in_table";
  go->SetActive(true);
  EXPECT_EQ(label->text(), "before");
  EXPECT_GE(logs.Count(eng::LogLevel::Error, "not_in_table"), 1) << logs.Dump();
  // The enable logged the first error and this change looks the word up again, hence at least two
  // below. The call returning shows that the error does not escape to the caller.
  GameManager::SetLanguage(ELanguage::English);
  EXPECT_GE(logs.Count(eng::LogLevel::Error, "not_in_table"), 2) << logs.Dump();
  Frames(2);
}

TEST_F(WordsTest, ATextThatCodeSetsAfterTheEnableStaysOverTheFirstFrame) {
  GameManager::Language = ELanguage::English;
  eng::GameObject* go = UiObject("label");
  auto* label = go->AddComponent<eng::Text>();
  auto* word = go->AddComponent<nautilo::TextByLanguage>();  // enabled at once, no key yet
  EXPECT_EQ(logs.Errors(), 0) << "no key yet is not a missing word: " << logs.Dump();
  word->key = "plain";
  // The key came after the enable, and setting the field alone does not refresh the label, so the
  // update is asked for by hand.
  word->UpdateByLanguage(GameManager::Language);
  EXPECT_EQ(label->text(), "Clam");
  label->set_text("7 points");  // a game writes its own text over the word
  // Gives a late first-frame refresh the chance to overwrite the text, which must not happen.
  Frames(2);
  EXPECT_EQ(label->text(), "7 points");
  GameManager::SetLanguage(ELanguage::Korean);  // a language change still rewrites it
  EXPECT_EQ(label->text(), "조개");
}

TEST_F(WordsTest, TextByLanguageGoesWithItsObject) {
  eng::GameObject* go = UiObject("label");
  go->SetActive(false);
  go->AddComponent<eng::Text>();
  go->AddComponent<nautilo::TextByLanguage>()->key = "plain";
  go->SetActive(true);
  const size_t listening = GameManager::onLanguageChanged->Count();
  eng::Destroy(go);
  // The registration is counted only after a frame has run, which lets the requested destruction
  // take effect; go must not be used from here on.
  Frame();
  EXPECT_EQ(GameManager::onLanguageChanged->Count(), listening - 1);
  GameManager::SetLanguage(ELanguage::English);  // nothing left to reach
  EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

// The pictures look alike, but each call creates its own sprite, and the tests compare the
// pointers, not the pixels.
std::shared_ptr<eng::Sprite> Picture(const char* name) {
  return eng::Sprite::Create(eng::Texture::Solid(4, 4, eng::Color::White()), {0.5f, 0.5f}, 128.0f, name);
}

TEST_F(WordsTest, UpdateSpriteByLanguagePrefersTheUiImageOverTheSpriteRenderer) {
  // The variable eng shares its name with the namespace. This compiles because a name before :: is
  // looked up only among namespaces, types and templates, so eng::GameObject below still means the
  // namespace.
  auto kor = Picture("kor"), eng = Picture("eng");
  struct Case {
    const char* name;
    bool image, renderer;
  };
  for (Case c : {Case{"both", true, true}, Case{"image only", true, false}, Case{"renderer only", false, true},
                 Case{"neither", false, false}}) {
    SCOPED_TRACE(c.name);
    GameManager::Language = ELanguage::Korean;
    eng::GameObject* go = UiObject(c.name);
    go->SetActive(false);
    eng::Image* image = c.image ? go->AddComponent<eng::Image>() : nullptr;
    eng::SpriteRenderer* renderer = c.renderer ? go->AddComponent<eng::SpriteRenderer>() : nullptr;
    auto* picture = go->AddComponent<nautilo::UpdateSpriteByLanguage>();
    picture->korSprite = kor;
    picture->engSprite = eng;
    go->SetActive(true);
    if (image) {
      EXPECT_EQ(image->sprite(), kor);
    }
    if (renderer) {
      // When both are present the image takes the picture and the renderer must stay empty. With
      // the renderer alone, it gets the picture itself.
      EXPECT_EQ(renderer->sprite(), c.image ? nullptr : kor);
    }
    GameManager::SetLanguage(ELanguage::English);
    if (image) {
      EXPECT_EQ(image->sprite(), eng);
    }
    if (renderer) {
      EXPECT_EQ(renderer->sprite(), c.image ? nullptr : eng);
    }
    // Any language other than Korean shows the English picture.
    picture->UpdateByLanguage(static_cast<ELanguage>(5));
    if (image) {
      EXPECT_EQ(image->sprite(), eng);
    }
    // Removes the object at once, so that it no longer listens when the next round changes the
    // language. The component pointers of this round are dead afterwards.
    engine.world().DestroyNow(go);
  }
  // For the "neither" case this is the only check: with nothing to draw on, the component has to
  // stay quiet.
  EXPECT_EQ(logs.Errors(), 0) << logs.Dump();

  // An image added after the component is found all the same, and a picture
  // that code puts in after the enable is not overwritten on the first frame.
  GameManager::Language = ELanguage::English;
  eng::GameObject* go = UiObject("built");
  go->SetActive(false);
  auto* picture = go->AddComponent<nautilo::UpdateSpriteByLanguage>();
  auto* image = go->AddComponent<eng::Image>();
  picture->korSprite = kor;
  picture->engSprite = eng;
  go->SetActive(true);
  EXPECT_EQ(image->sprite(), eng);
  // The Korean picture is put in while the language is English, so a refresh on the first frame
  // would show up as a change back.
  image->set_sprite(kor);
  Frame();
  EXPECT_EQ(image->sprite(), kor);
}

// --- the shipped table

TEST(ShippedWordsTest, HoldsEveryKeyThatCodeAndPopupsUseInBothLanguages) {
  const char* baked = std::getenv("NAUTILO_ASSETS");
  const std::filesystem::path file = baked ? std::filesystem::path(baked) / "Xml" / "words.xml" : "";
  // Without the variable or the baked file the test is skipped, not failed, so a build without
  // assets still passes.
  if (!baked || !std::filesystem::exists(file))
    GTEST_SKIP() << "baked Xml/words.xml not found under $NAUTILO_ASSETS (build the nautilo_assets_xml target)";
  const eng::XmlDictionary words = eng::XmlDictionary::Load(file);
  for (const char* key : {"cur_language",      "popup_internet_msg",
                          "popup_quit_msg",    "popup_update_msg",
                          "popup_score_msg",   "btn_ok",
                          "btn_yes",           "btn_no",
                          "btn_update",        "btn_again",
                          "btn_next",          "settings_title",
                          "settings_sound",    "settings_music",
                          "settings_language", "settings_privacy",
                          "gate_title",        "policy_title",
                          "policy_msg",        "policy_service",
                          "policy_privacy",    "policy_read"}) {
    SCOPED_TRACE(key);
    const eng::XmlRecord* r = words.Find(key);
    // A failed ASSERT leaves the test, which protects the dereferences below but also means that
    // later keys go unchecked until this one is present.
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->Get("korWord").empty());
    EXPECT_FALSE(r->Get("engWord").empty());
  }
  EXPECT_EQ(words.Get("cur_language").Get("engWord"), "English");
  EXPECT_EQ(words.Get("cur_language").Get("korWord"), "한국어");
  // Covers the whole table, including keys not listed above, but asks only that both attributes
  // exist; an empty text passes here.
  for (const eng::XmlRecord& r : words) {
    EXPECT_TRUE(r.Has("korWord") && r.Has("engWord")) << r.Get("key");
  }
}

}  // namespace
