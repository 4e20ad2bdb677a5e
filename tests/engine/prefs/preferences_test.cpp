/*
 * Checks the typed key-value store behind Preferences. One parameterized suite runs the same
 * contract against the memory store and the SQLite store, each test starting from a fresh store
 * made by the factory in its parameter. The last two tests cover the process-wide store instead:
 * Install swaps it and hands back the previous owner, and Current reaches whatever is installed.
 * Those tests must put the previous store back, or later tests in the process would see theirs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include "eng/prefs/memory_preferences.h"
#include "eng/prefs/prefs.h"
#include "eng/prefs/sqlite_preferences.h"
#include "support/light/log_capture.h"
#include "support/light/temp_dir.h"

using namespace eng;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// The same contract for every store.
struct StoreKind {
  const char* name;
  // Takes the test's folder so that a store with a file can put it there; the memory store ignores
  // it.
  std::function<std::unique_ptr<Preferences>(const TempDir&)> make;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the parameter.
void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.name; }

class PreferencesContract : public ::testing::TestWithParam<StoreKind> {
protected:
  // Declared before prefs, so the store is destroyed, and its file closed, before the folder
  // object goes.
  TempDir dir;
  std::unique_ptr<Preferences> prefs = GetParam().make(dir);
};

TEST_P(PreferencesContract, TypedValuesRoundTrip) {
  const int ints[] = {0, 1, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
  for (int v : ints) {
    ASSERT_TRUE(prefs->SetInt("i", v));
    EXPECT_EQ(prefs->GetInt("i"), v);
  }
  const float floats[] = {0.0f, -2.5f, 1e-30f, std::numeric_limits<float>::max(), 0.1f};
  for (float v : floats) {
    ASSERT_TRUE(prefs->SetFloat("f", v));
    // Exact comparison is intended: a float widened to double and narrowed again is unchanged, so
    // 0.1f must come back as the same value.
    EXPECT_EQ(prefs->GetFloat("f"), v);
  }
  // Covers an empty value, digits too large for an int, UTF-8, SQL quoting and an embedded NUL.
  // The last one passes its length, 3 + 1 + 6 = 10, because the constructor would otherwise stop
  // at the NUL.
  const std::string strings[] = {"", "638412345678901234", "고래 whale", "it's \"quoted\"; --",
                                 std::string("nul\0inside", 10)};
  for (const std::string& v : strings) {
    ASSERT_TRUE(prefs->SetString("s", v));
    EXPECT_EQ(prefs->GetString("s"), v);
  }
}

TEST_P(PreferencesContract, AbsentAndWrongTypedKeysGiveTheFallback) {
  EXPECT_EQ(prefs->GetInt("privacyPolicy"), 0);
  EXPECT_EQ(prefs->GetInt("privacyPolicy", 7), 7);
  EXPECT_EQ(prefs->GetFloat("missing", 1.5f), 1.5f);
  EXPECT_EQ(prefs->GetString("missing", "dflt"), "dflt");

  // The three values would convert into each other easily, which is the point: a getter must give
  // its fallback on another type and not convert.
  prefs->SetInt("int", 5);
  prefs->SetFloat("float", 5.0f);
  prefs->SetString("string", "5");
  EXPECT_EQ(prefs->GetFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(prefs->GetString("int", "x"), "x");
  EXPECT_EQ(prefs->GetInt("float", -1), -1);
  EXPECT_EQ(prefs->GetString("float", "x"), "x");
  EXPECT_EQ(prefs->GetInt("string", -1), -1);
  EXPECT_EQ(prefs->GetFloat("string", -1.0f), -1.0f);

  // Writing another type replaces the value and its type.
  prefs->SetString("int", "now text");
  EXPECT_EQ(prefs->GetInt("int", -1), -1);
  EXPECT_EQ(prefs->GetString("int"), "now text");
}

TEST_P(PreferencesContract, HasDeleteAndDeleteAll) {
  EXPECT_FALSE(prefs->HasKey("a"));
  prefs->SetInt("a", 1);
  prefs->SetString("b", "");
  prefs->SetFloat("c", 0.0f);
  EXPECT_TRUE(prefs->HasKey("a"));
  EXPECT_TRUE(prefs->HasKey("b"));  // an empty string is still a value
  // Keys are case-sensitive.
  EXPECT_FALSE(prefs->HasKey("A"));

  EXPECT_TRUE(prefs->DeleteKey("a"));
  EXPECT_FALSE(prefs->HasKey("a"));
  EXPECT_EQ(prefs->GetInt("a", 9), 9);
  // Deleting an absent key counts as success, since the key is gone afterwards either way.
  EXPECT_TRUE(prefs->DeleteKey("never there"));
  EXPECT_TRUE(prefs->HasKey("b"));

  EXPECT_TRUE(prefs->DeleteAll());
  EXPECT_FALSE(prefs->HasKey("b"));
  EXPECT_FALSE(prefs->HasKey("c"));
  // The store must stay usable after being emptied.
  prefs->SetInt("a", 2);
  EXPECT_EQ(prefs->GetInt("a"), 2);
}

TEST_P(PreferencesContract, KeysAreDataNotSql) {
  // The quote and bracket would end a statement early if the key were pasted into SQL text, and
  // the dashes would comment out the rest.
  const std::string nasty = "x'); DROP TABLE prefs; --";
  prefs->SetInt("keep", 1);
  prefs->SetString(nasty, "v");
  prefs->SetInt("%", 3);
  prefs->SetInt("", 4);
  EXPECT_EQ(prefs->GetString(nasty), "v");
  EXPECT_EQ(prefs->GetInt("keep"), 1);
  EXPECT_EQ(prefs->GetInt("%"), 3);
  EXPECT_EQ(prefs->GetInt(""), 4);
  // As a LIKE pattern this key would match the other keys too and take "keep" with it.
  prefs->DeleteKey("%");
  EXPECT_EQ(prefs->GetInt("keep"), 1);  // no pattern matching in delete
}

// The final lambda names the instances, so a test appears as
// Stores/PreferencesContract.KeysAreDataNotSql/Memory; the names must be unique and fit for a test
// name.
INSTANTIATE_TEST_SUITE_P(Stores, PreferencesContract,
                         ::testing::Values(StoreKind{"Memory",
                                                     [](const TempDir&) -> std::unique_ptr<Preferences> {
                                                       return std::make_unique<MemoryPreferences>();
                                                     }},
                                           StoreKind{"Sqlite",
                                                     [](const TempDir& d) -> std::unique_ptr<Preferences> {
                                                       return std::make_unique<SqlitePreferences>(d / "prefs.db");
                                                     }}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Preferences, CurrentIsTheInstalledStore) {
  // Keeps whatever was installed before, to be put back on the last line.
  auto previous = Preferences::Install(std::make_unique<MemoryPreferences>());
  Preferences::Current().SetInt("language_prefs", 1);
  Preferences::Current().SetFloat("volume", 0.5f);
  Preferences::Current().SetString("lastInterstitlaiAdsTime", "638400000000000000");
  EXPECT_EQ(Preferences::Current().GetInt("language_prefs"), 1);
  EXPECT_EQ(Preferences::Current().GetFloat("volume"), 0.5f);
  EXPECT_EQ(Preferences::Current().GetString("lastInterstitlaiAdsTime"), "638400000000000000");
  EXPECT_TRUE(Preferences::Current().HasKey("volume"));
  EXPECT_TRUE(Preferences::Current().DeleteKey("volume"));
  EXPECT_FALSE(Preferences::Current().HasKey("volume"));

  // Install gives back the store filled above with its values intact, while Current moves on to an
  // empty one.
  auto mine = Preferences::Install(std::make_unique<MemoryPreferences>());
  EXPECT_EQ(mine->GetInt("language_prefs"), 1);
  EXPECT_FALSE(Preferences::Current().HasKey("language_prefs"));
  Preferences::Install(std::move(previous));
}

TEST(Preferences, WithoutAStoreAMemoryStandInIsUsedWithOneWarning) {
  // Installing null leaves no store, so the first use of Current has to supply one.
  auto previous = Preferences::Install(nullptr);
  {
    LogCapture log;
    Preferences::Current().SetInt("k", 3);
    EXPECT_EQ(Preferences::Current().GetInt("k"), 3);
    // A second round of uses, so that a warning on each call would show up in the count.
    Preferences::Current().SetInt("k", 4);
    EXPECT_EQ(Preferences::Current().GetInt("k"), 4);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no store installed"), 1) << log.Dump();
    EXPECT_EQ(log.entries().size(), 1u) << log.Dump();
  }
  auto standIn = Preferences::Install(std::move(previous));
  ASSERT_NE(standIn, nullptr);
  EXPECT_EQ(standIn->GetInt("k"), 4);
}

}  // namespace
