/*
 * Checks how PopupData reads one configuration record and how XmlManager reads a whole file of
 * them. Most tests build a record in memory, pass it to PopupData::Initialize and count the log
 * entries, so a case fixes both the value and how a problem is reported. Two tests read files: one
 * writes its own and points the asset root at it for a while, the other reads the game's own
 * popups. A missing key or model ends in an exception, while a bad value costs only its own field
 * and a log entry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "eng/core/error.h"
#include "eng/data/xml_table.h"
#include "eng/scene/resources.h"
#include "game/core/data_manager.h"
#include "game/core/xml_manager.h"
#include "game/ui/popup_data.h"
#include "game/ui/popup_model.h"
#include "support/light/log_capture.h"
#include "support/light/temp_dir.h"

namespace {

using nautilo::EPopupModel;
using nautilo::PopupData;

eng::XmlRecord Record(std::vector<eng::XmlAttribute> attributes) {
  eng::XmlRecord r;
  r.element = "popup";
  r.source = "test.xml";
  r.line = 7;
  r.attributes = std::move(attributes);
  return r;
}

// Puts the attributes under test behind the two required ones. Do not pass key or popupModel here,
// or the record would hold them twice.
PopupData Read(std::vector<eng::XmlAttribute> extra) {
  std::vector<eng::XmlAttribute> attributes{{"key", "k"}, {"popupModel", "TwoButton"}};
  for (auto& a : extra) attributes.push_back(std::move(a));
  PopupData d;
  d.Initialize(Record(std::move(attributes)));
  return d;
}

struct SizeCase {
  const char* text;  // nullptr: no attribute
  eng::Vec2 size;
  // An error stands for a text without a slash, a warning for each side that is not a finite
  // number; "nan/nan" therefore gives two.
  int errors, warnings;
};

class PopupSizeTable : public ::testing::TestWithParam<SizeCase> {};

// For "abc/500" the left side is no number and stays 0 with one warning, while the right side is
// kept, giving (0, 500). "1/2/3" uses its first two parts and logs nothing, and spaces around a
// number do no harm.
TEST_P(PopupSizeTable, ReadsWidthSlashHeightAndSpoilsOnlyThisFieldWhenItIsBad) {
  const SizeCase c = GetParam();
  testing_support::LogCapture logs;
  // nullptr leaves the attribute out, which is no mistake: the size stays (0, 0) and nothing is
  // logged.
  const PopupData d = c.text ? Read({{"popupSize", c.text}}) : Read({});
  EXPECT_EQ(d.popupSize, c.size);
  EXPECT_EQ(d.popupModel, EPopupModel::TwoButton);  // the rest of the record is read
  EXPECT_EQ(logs.Count(eng::LogLevel::Error), c.errors) << logs.Dump();
  EXPECT_EQ(logs.Count(eng::LogLevel::Warning), c.warnings) << logs.Dump();
  // A reported problem must say where it is; the other cases have no entry to search.
  if (c.errors + c.warnings > 0) {
    EXPECT_TRUE(logs.Contains("test.xml line 7")) << logs.Dump();
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PopupSizeTable,
                         ::testing::Values(SizeCase{nullptr, {0, 0}, 0, 0}, SizeCase{"800/500", {800, 500}, 0, 0},
                                           SizeCase{" 640.5 / 480 ", {640.5f, 480}, 0, 0},
                                           SizeCase{"1/2/3", {1, 2}, 0, 0},
                                           SizeCase{"800x500", {0, 0}, 1, 0},  // no "/": logged, the template's size
                                           SizeCase{"", {0, 0}, 1, 0}, SizeCase{"abc/500", {0, 500}, 0, 1},
                                           SizeCase{"800/", {800, 0}, 0, 1}, SizeCase{"inf/5", {0, 5}, 0, 1},
                                           SizeCase{"nan/nan", {0, 0}, 0, 2}));

// The match is exact: "scoreagain" differs only in case and "1" is a number, and both fall back to
// OneButton with a warning.
TEST(PopupDataRead, ModelsByExactMemberNameElseOneButton) {
  const struct {
    const char* text;
    EPopupModel model;
    bool warned;
  } cases[] = {{"OneButton", EPopupModel::OneButton, false},
               {"TwoButton", EPopupModel::TwoButton, false},
               {"InternetDisconnect", EPopupModel::InternetDisconnect, false},
               {"Score", EPopupModel::Score, false},
               {"ScoreAgain", EPopupModel::ScoreAgain, false},
               {"scoreagain", EPopupModel::OneButton, true},
               {"1", EPopupModel::OneButton, true},
               {"", EPopupModel::OneButton, true}};
  for (const auto& c : cases) {
    // A new capture for each case, so the count starts at zero.
    testing_support::LogCapture logs;
    PopupData d;
    d.Initialize(Record({{"key", "k"}, {"popupModel", c.text}}));
    EXPECT_EQ(d.popupModel, c.model) << c.text;
    EXPECT_EQ(logs.Count(eng::LogLevel::Warning) == 1, c.warned) << c.text << logs.Dump();
    // A text that parses must come back unchanged as the name of its model; one that does not
    // parse skips this.
    if (auto parsed = nautilo::ParsePopupModel(c.text)) {
      EXPECT_STREQ(nautilo::PopupModelName(*parsed), c.text);
    }
  }
}

TEST(PopupDataRead, FontSizeAndWordKeysAreOptional) {
  testing_support::LogCapture logs;
  const PopupData plain = Read({});
  EXPECT_EQ(plain.mainFontSize, 0);
  EXPECT_TRUE(plain.mainWordKey.empty());
  EXPECT_TRUE(plain.btn1WordKey.empty());
  EXPECT_TRUE(plain.btn2WordKey.empty());
  const PopupData full =
      Read({{"mainWordKey", "m"}, {"mainFontSize", "60"}, {"btn1WordKey", "a"}, {"btn2WordKey", "b"}});
  EXPECT_EQ(full.key, "k");
  EXPECT_EQ(full.mainWordKey, "m");
  EXPECT_EQ(full.mainFontSize, 60);
  EXPECT_EQ(full.btn1WordKey, "a");
  EXPECT_EQ(full.btn2WordKey, "b");
  // Checked before the bad read below, which adds a warning to the same capture.
  EXPECT_EQ(logs.entries().size(), 0u) << logs.Dump();
  const PopupData bad = Read({{"mainFontSize", "big"}});
  EXPECT_EQ(bad.mainFontSize, 0);
  EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "mainFontSize"), 1) << logs.Dump();
}

// An unknown model name only falls back to OneButton, but a missing attribute throws.
TEST(PopupDataRead, KeyAndModelAreRequired) {
  PopupData d;
  EXPECT_THROW(d.Initialize(Record({{"popupModel", "OneButton"}})), eng::MissingKeyError);
  EXPECT_THROW(d.Initialize(Record({{"key", "k"}})), eng::MissingKeyError);
}

// A configuration file with one bad size still gives every popup.
TEST(PopupDataRead, OneBadSizeDoesNotFailTheOtherConfigurations) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir / "Xml");
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before anything reads it.
  std::ofstream(dir / "Xml" / "popups.xml") << R"(<?xml version="1.0" encoding="utf-8"?>
<data>
  <popup key="a" popupModel="OneButton" popupSize="800x500"/>
  <popup key="b" popupModel="TwoButton" popupSize="900/600"/>
</data>)";
  // The asset root is shared by all tests in the process, so it has to be put back.
  const auto previousRoot = eng::Resources::assetRoot();
  // Drops what was loaded under the old root. The second Clear does the same for this test's file
  // before the old root returns.
  eng::Resources::Clear();
  eng::Resources::set_assetRoot(dir.path());
  testing_support::LogCapture logs;
  nautilo::XmlDic<PopupData> configs;
  EXPECT_NO_THROW(nautilo::XmlManager::ReadXmlToDic<PopupData>("popups", configs));
  eng::Resources::Clear();
  eng::Resources::set_assetRoot(previousRoot);
  // Only now an ASSERT: it leaves the test at once, and earlier it would have skipped restoring
  // the root.
  ASSERT_EQ(configs.size(), 2u);
  EXPECT_EQ(configs.at("a").popupSize, eng::Vec2(0, 0));
  EXPECT_EQ(configs.at("b").popupSize, eng::Vec2(900, 600));
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "800x500"), 1) << logs.Dump();
}

// The baked "popups": every key code opens, with word keys the table has.
TEST(PopupContent, EveryKeyUsedByCodeIsConfiguredWithWordsInBothLanguages) {
  testing_support::LogCapture logs;
  nautilo::XmlDic<PopupData> configs;
  nautilo::XmlManager::ReadXmlToDic<PopupData>("popups", configs);
  for (const char* key : {"internet_disconnected", "game_quit", "force_update", "score_again"})
    EXPECT_TRUE(configs.contains(key)) << key;
  EXPECT_EQ(configs.at("score_again").popupModel, EPopupModel::ScoreAgain);
  for (const auto& [key, d] : configs) {
    for (const std::string* word : {&d.mainWordKey, &d.btn1WordKey, &d.btn2WordKey}) {
      // A popup need not use every word, as with the second button of a one-button popup.
      if (word->empty()) continue;
      EXPECT_FALSE(nautilo::DataManager::GetWord(*word, nautilo::ELanguage::Korean).empty()) << key << " " << *word;
      EXPECT_FALSE(nautilo::DataManager::GetWord(*word, nautilo::ELanguage::English).empty()) << key << " " << *word;
    }
    const int buttons = d.popupModel == EPopupModel::TwoButton || d.popupModel == EPopupModel::ScoreAgain ? 2 : 1;
    EXPECT_FALSE(d.btn1WordKey.empty()) << key;
    // Works both ways: two buttons need a second word, and one button must not have one.
    EXPECT_EQ(!d.btn2WordKey.empty(), buttons == 2) << key;
  }
  // Bad sizes and unknown models are logged and not thrown, so an empty log is what shows that the
  // file has none.
  EXPECT_EQ(logs.entries().size(), 0u) << logs.Dump();
}

}  // namespace
