/*
 * Checks the start-up step that a DataInitializer performs when the first entry scene is built,
 * and that a later entry scene doesn't perform it again. The fixture installs known build settings
 * and clears the native ids, then each test sets the device language or other inputs it needs
 * before loading a scene. The step copies those inputs into the native ids, the frame rate, the
 * game language, the preferences and the tween pool, which the tests then read back. Since these
 * are shared by the whole process, inputs must be set before LoadEntryScene is called.
 */
#include <gtest/gtest.h>

#include <string>

#include "../audio/sound_test_fixture.h"
#include "eng/core/device.h"
#include "eng/core/time.h"
#include "eng/prefs/prefs.h"
#include "eng/scene/world.h"
#include "eng/tween/tweens.h"
#include "game/core/build_settings.h"
#include "game/core/data_initializer.h"
#include "game/core/game_manager.h"
#include "game/native/native_settings.h"

using namespace nautilo;
using namespace sound_test;
using Velmo::Module::Native::NativeSettings;

namespace {

class DataInitializerTest : public SoundTest {
protected:
  DataInitializerTest() {
    // Emptied so that an id found later was written by the step, not left by an earlier test.
    NativeSettings::APP_ID->clear();
    NativeSettings::BANNER_ID->clear();
    NativeSettings::INTERSTITIAL_ID->clear();
    NativeSettings::APPLE_ID->clear();
    nautilo::BuildSettings build;
    build.adApplicationId = "app~1";
    build.bannerAdUnitId = "banner/2";
    build.interstitialAdUnitId = "interstitial/3";
    build.appStoreId = 1234567;
    nautilo::BuildSettings::Install(build);
  }
  ~DataInitializerTest() override { nautilo::BuildSettings::Install(nautilo::BuildSettings{}); }

  // An entry scene: a fresh scene whose builder puts a DataInitializer in it.
  void LoadEntryScene(const std::string& name) {
    eng::World& world = engine.world();
    // The active scene is unloaded first, so a repeated load replaces the entry scene and its old
    // DataInitializer instead of adding a second one beside it.
    if (eng::Scene* old = world.activeScene()) world.UnloadScene(old);
    world.SetActiveScene(world.CreateScene(name));
    eng::GameObject::Create("DataInitializer")->AddComponent<DataInitializer>();
  }
};

TEST_F(DataInitializerTest, FirstOneRunsTheStartUpStep) {
  // Starts at 60, and the tween capacity below at zero, so the 30 and the reserved counts expected
  // later must come from the step.
  eng::Time::setTargetFrameRate(60);
  eng::DeviceFacts::Current().systemLanguage = "en-GB";
  eng::Tweens::SetCapacity(0, 0);
  LoadEntryScene("Intro");

  // No frame has run yet, so the step must finish while the component is being added.
  EXPECT_TRUE(DataInitializer::initialized);
  EXPECT_EQ(*NativeSettings::APP_ID, "app~1");
  EXPECT_EQ(*NativeSettings::BANNER_ID, "banner/2");
  EXPECT_EQ(*NativeSettings::INTERSTITIAL_ID, "interstitial/3");
  EXPECT_EQ(*NativeSettings::APPLE_ID, "1234567");
  EXPECT_EQ(eng::Time::targetFrameRate(), 30);
  EXPECT_EQ(GameManager::Language, ELanguage::English);
  // English is stored as 1; the fallback of -1 would show that nothing was saved.
  EXPECT_EQ(eng::Preferences::Current().GetInt("language_prefs", -1), 1);
  ASSERT_TRUE(GameManager::IsInstanceExist());
  // The manager lives in the persistent scene, not in the entry scene that LoadEntryScene unloads
  // on its next call.
  EXPECT_TRUE(GameManager::Instance()->gameObject().scene()->isPersistent());
  const eng::Tweens::Stats stats = eng::Tweens::GetStats();
  EXPECT_EQ(stats.reservedTweens, 1250);
  EXPECT_EQ(stats.reservedSequences, 312);
}

TEST_F(DataInitializerTest, AppWithoutStoreIdGetsAnEmptyAppleId) {
  nautilo::BuildSettings build;
  build.appStoreId = 0;
  nautilo::BuildSettings::Install(build);
  LoadEntryScene("Intro");
  EXPECT_EQ(*NativeSettings::APPLE_ID, "");
  // The Apple id was already empty before the load, so this check is what shows that the step ran.
  EXPECT_EQ(*NativeSettings::APP_ID, build.adApplicationId);
}

TEST_F(DataInitializerTest, EntrySceneLoadedAgainDoesNotRepeatTheStep) {
  eng::DeviceFacts::Current().systemLanguage = "ko";
  LoadEntryScene("Intro");
  ASSERT_EQ(GameManager::Language, ELanguage::Korean);
  Frames(2);

  // Everything the step reads changes before the entry scene comes again.
  nautilo::BuildSettings other;
  other.adApplicationId = "other";
  nautilo::BuildSettings::Install(other);
  eng::Time::setTargetFrameRate(60);
  eng::DeviceFacts::Current().systemLanguage = "en";
  eng::Preferences::Current().DeleteAll();
  int languageEvents = 0;
  GameManager::onLanguageChanged->Add([&](ELanguage) { ++languageEvents; });

  LoadEntryScene("Intro");
  Frames(2);
  EXPECT_EQ(*NativeSettings::APP_ID, "app~1");
  // Had the step run again, this would be 30, the language English, the id "other" and the
  // preference key present.
  EXPECT_EQ(eng::Time::targetFrameRate(), 60);
  EXPECT_EQ(GameManager::Language, ELanguage::Korean);
  EXPECT_FALSE(eng::Preferences::Current().HasKey("language_prefs"));
  EXPECT_EQ(languageEvents, 0);
}

}  // namespace
