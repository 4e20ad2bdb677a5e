// The shipped scene configurations and the chapter placeholders: every
// chapter has a scene, every configured scene is registered, tapping the
// animal goes on to the next chapter, and screenshots of one placeholder
// with and without the loading screen over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "content/scenes/placeholders/placeholder_scenes.h"
#include "content/scenes/scenes.h"
#include "content/templates/loading/loading_template.h"
#include "content/templates/popups/popup_templates.h"
#include "content/templates/widgets/ui_kit.h"
#include "eng/scene/game_object.h"
#include "eng/scene/world.h"
#include "flow_fixture.h"
#include "game/core/game_manager.h"
#include "game/core/game_scene_controller.h"
#include "game/core/loading.h"
#include "game/core/roulette.h"
#include "game/ui/exit_game_button.h"

#ifndef NAUTILO_FLOW_SHOTS_DIR
// Used when the build sets no folder; being relative, it lies under the directory the test is
// started from.
#define NAUTILO_FLOW_SHOTS_DIR "flow_shots"
#endif

namespace {

using namespace nautilo;

// getenv gives null for an unset variable, so that is tested before a path is built from it.
// Without the baked file the configuration test is skipped, not failed.
bool Baked() {
  const char* baked = std::getenv("NAUTILO_ASSETS");
  return baked && std::filesystem::exists(std::filesystem::path(baked) / "Xml" / "sceneConfigurations.xml");
}

// Registers loaders, templates and scenes in the constructor, because the tests open scenes by
// name and need them known by then.
class PlaceholderTest : public flow_test::FlowTest {
protected:
  PlaceholderTest() : FlowTest(true) {
    content::RegisterUiResourceLoaders();
    content::RegisterPopupTemplates();
    content::RegisterLoadingTemplate();
    content::RegisterScenes();
  }
  // The game type is set before its scene is loaded, and the frames give the load time to take
  // effect. A failed ASSERT_EQ leaves only this helper; the calling test goes on.
  void Open(EGameType game, const std::string& scene) {
    GameSceneController::InitializeGame(game);
    eng::SceneManager::LoadScene(scene);
    Frames(3);
    ASSERT_EQ(Active(), scene);
  }
  // Needs an open scene with an object named "Animal". The position is looked up for each tap,
  // since every placeholder scene has an animal of its own.
  eng::Vec2 AnimalAt() { return eng::World::Current().Find("Animal")->transform().position().xy(); }
};

TEST_F(PlaceholderTest, TheShippedConfigurationsCoverEveryChapterWithRegisteredScenes) {
  if (!Baked()) GTEST_SKIP() << "baked Xml/sceneConfigurations.xml not found under $NAUTILO_ASSETS";
  // Relies on the chapter values of EGameType being consecutive from kFirstChapter to
  // kLastChapter.
  for (int chapter = kFirstChapter; chapter <= kLastChapter; ++chapter) {
    SCOPED_TRACE(chapter);
    EXPECT_FALSE(GameSceneController::GetGameSceneNames(static_cast<EGameType>(chapter)).empty());
  }
  EXPECT_EQ(GameSceneController::GetGameSceneNames(EGameType::Nautilo_Lobby), std::vector<std::string>{"Lobby"});
  std::set<std::string> names;
  for (const SceneData& config : GameSceneController::sceneConfigs()) {
    SCOPED_TRACE(config.SceneName());
    names.insert(config.SceneName());
    EXPECT_TRUE(eng::SceneManager::IsRegistered(config.SceneName()));
  }
  for (const char* name : {"Title", "Policy", "Lobby"}) EXPECT_EQ(names.count(name), 1u) << name;
  // A chapter not built yet plays its own placeholder, never another's.
  for (const content::PlaceholderChapter& p : content::PlaceholderChapters()) {
    SCOPED_TRACE(p.sceneName);
    // Only configurations that use this placeholder's scene name are compared. If none does, the
    // chapter passes without a check.
    for (const SceneData& config : GameSceneController::sceneConfigs()) {
      if (config.SceneName() == p.sceneName) {
        EXPECT_EQ(config.gameType, p.gameType);
      }
    }
  }
}

// Follows the chain Penguin, Adventure, Whale: one step to the next chapter, then the wrap from
// the last back to the first.
TEST_F(PlaceholderTest, TappingTheAnimalPlaysTheNextChapter) {
  // The last two chapters and the first as placeholders, whichever of them
  // the shipped game has built by now.
  GameSceneController::UseSceneConfigs({flow_test::Config(EGameType::Nautilo_Whale, "Whale_Soon"),
                                        flow_test::Config(EGameType::Nautilo_Penguin, "Penguin_Soon"),
                                        flow_test::Config(EGameType::Nautilo_Adventure, "Adventure_Soon")});
  Open(EGameType::Nautilo_Penguin, "Penguin_Soon");
  ASSERT_NE(eng::World::Current().Find("ExitButton")->GetComponent<ExitGameButton>(), nullptr);
  app_.TapWorld(AnimalAt());
  // The frame limit keeps a change that never comes from hanging the test, and also bounds how
  // long the change may take.
  EXPECT_LE(FramesUntil([&] { return Active() == "Adventure_Soon"; }), 45);
  EXPECT_EQ(bridge->interstitials, 1);
  // The index follows the chapter now playing: 8 once Adventure is open, and 0 after the wrap to
  // Whale.
  EXPECT_EQ(*Roulette::lastContentsIdx, 8);
  Frames(35);
  app_.TapWorld(AnimalAt());
  EXPECT_LE(FramesUntil([&] { return Active() == "Whale_Soon"; }), 45);
  EXPECT_EQ(*Roulette::lastContentsIdx, 0);
}

TEST_F(PlaceholderTest, ScreenshotsOfAPlaceholderAndOfTheLoadingScreenOverIt) {
  const std::filesystem::path dir = NAUTILO_FLOW_SHOTS_DIR;
  std::filesystem::create_directories(dir);
  for (ELanguage language : {ELanguage::Korean, ELanguage::English}) {
    // Set before the scene is opened, so that the scene is built in that language. The loop ends
    // with English, which is therefore the scene under the loading screen below.
    GameManager::SetLanguage(language);
    Open(EGameType::Nautilo_Whale, "Whale_Soon");
    Frames(10);
    const std::string lang = language == ELanguage::Korean ? "ko" : "en";
    const std::filesystem::path file = dir / ("Whale_Soon_" + lang + ".png");
    ASSERT_TRUE(app_.Screenshot(file.string())) << file;
    // An image of one flat colour compresses to very little, so the size is a cheap sign that
    // something was drawn.
    EXPECT_GT(std::filesystem::file_size(file), 10000u);
  }
  // Taken before the loading screen appears, at the same pixel that is read again under it.
  const eng::Color32 before = app_.ReadPixel(40, 40);

  Loading::ShowLoading();
  Frames(10);
  const std::filesystem::path file = dir / "Whale_Soon_loading.png";
  ASSERT_TRUE(app_.Screenshot(file.string())) << file;
  // The sea behind is dimmed, not hidden.
  const eng::Color32 dimmed = app_.ReadPixel(40, 40);
  // Blue has to drop by more than 40 yet stay above 20. With 200 before, values from 21 to 159
  // pass.
  EXPECT_LT(dimmed.b + 40, before.b);
  EXPECT_GT(dimmed.b, 20);
  // And it takes the touches meant for the animal below.
  app_.TapWorld(AnimalAt());
  // That nothing happens can only be shown by waiting. isLoading is asked as well, to catch a
  // scene change that has begun but not finished.
  Frames(40);
  EXPECT_EQ(Active(), "Whale_Soon");
  EXPECT_FALSE(eng::SceneManager::isLoading());
}

}  // namespace
