// The shipped scene configurations: every chapter has scenes, every
// configured scene is registered; the end of a chapter goes on to the next
// one, the last one back to the first; and the loading screen over a scene
// dims it and takes its touches (with screenshots).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "content/scenes/scenes.h"
#include "content/templates/loading/loading_template.h"
#include "content/templates/popups/popup_templates.h"
#include "content/templates/widgets/ui_kit.h"
#include "eng/scene/game_object.h"
#include "eng/scene/world.h"
#include "flow_fixture.h"
#include "game/core/game_base.h"
#include "game/core/game_controller.h"
#include "game/core/game_manager.h"
#include "game/core/game_scene_controller.h"
#include "game/core/loading.h"
#include "game/core/roulette.h"

#ifndef NAUTILO_FLOW_SHOTS_DIR
// The build may name another folder. The screenshot test creates whichever is used.
#define NAUTILO_FLOW_SHOTS_DIR "flow_shots"
#endif

namespace {

using namespace nautilo;

// Both the variable and the file must be there, because the shipped configurations can only be
// checked against baked assets.
bool Baked() {
  const char* baked = std::getenv("NAUTILO_ASSETS");
  return baked && std::filesystem::exists(std::filesystem::path(baked) / "Xml" / "sceneConfigurations.xml");
}

class SceneConfigurationsTest : public flow_test::FlowTest {
protected:
  SceneConfigurationsTest() : FlowTest(true) {
    content::RegisterUiResourceLoaders();
    content::RegisterPopupTemplates();
    content::RegisterLoadingTemplate();
    content::RegisterScenes();
  }
  // Order matters: first the game type, then its scene, then a few frames for the load. The final
  // check makes sure that later steps act on the expected scene.
  void Open(EGameType game, const std::string& scene) {
    GameSceneController::InitializeGame(game);
    eng::SceneManager::LoadScene(scene);
    Frames(3);
    ASSERT_EQ(Active(), scene);
  }
  // A chapter scene of one step, which the test completes.
  void RegisterOneStepScene(const std::string& name) {
    // The builder runs when the scene is loaded, not here. It captures nothing, so the scenes
    // registered this way differ only in name.
    RegisterScene(name, [] {
      auto* controller = eng::GameObject::Create("GameController")->AddComponent<GameController>();
      eng::GameObject* step = eng::GameObject::Create("Step");
      // Switched off before GameBase is added, so the component joins an object that is already
      // inactive when the controller receives it.
      step->SetActive(false);
      controller->games.push_back(step->AddComponent<GameBase>());
    });
  }
  // Needs an open one-step scene. The object is looked up at each call because every such scene
  // creates its own "Step".
  static void CompleteTheStep() { eng::World::Current().Find("Step")->GetComponent<GameBase>()->Complete(); }
};

TEST_F(SceneConfigurationsTest, TheShippedConfigurationsCoverEveryChapterWithRegisteredScenes) {
  if (!Baked()) GTEST_SKIP() << "baked Xml/sceneConfigurations.xml not found under $NAUTILO_ASSETS";
  for (int chapter = kFirstChapter; chapter <= kLastChapter; ++chapter) {
    SCOPED_TRACE(chapter);
    EXPECT_FALSE(GameSceneController::GetGameSceneNames(static_cast<EGameType>(chapter)).empty());
  }
  EXPECT_EQ(GameSceneController::GetGameSceneNames(EGameType::Nautilo_Lobby), std::vector<std::string>{"Lobby"});
  std::set<std::string> names;
  for (const SceneData& config : GameSceneController::sceneConfigs()) {
    SCOPED_TRACE(config.SceneName());
    // insert reports false for a name already in the set, so this catches a scene configured twice
    // while collecting the names for the check below.
    EXPECT_TRUE(names.insert(config.SceneName()).second) << "listed twice";
    EXPECT_TRUE(eng::SceneManager::IsRegistered(config.SceneName()));
  }
  for (const char* name : {"Title", "Policy", "Lobby"}) EXPECT_EQ(names.count(name), 1u) << name;
}

TEST_F(SceneConfigurationsTest, TheEndOfAChapterPlaysTheNextAndTheLastOneTheFirst) {
  // Registers the three scenes before any configuration refers to them by name.
  for (const char* name : {"WhaleScene", "PenguinScene", "AdventureScene"}) RegisterOneStepScene(name);
  GameSceneController::UseSceneConfigs({flow_test::Config(EGameType::Nautilo_Whale, "WhaleScene"),
                                        flow_test::Config(EGameType::Nautilo_Penguin, "PenguinScene"),
                                        flow_test::Config(EGameType::Nautilo_Adventure, "AdventureScene")});
  Open(EGameType::Nautilo_Penguin, "PenguinScene");
  Frames(1);
  CompleteTheStep();
  // Completing the only step ends the chapter. The next scene has to be active within 45 frames,
  // so a missing change fails here instead of running on.
  EXPECT_LE(FramesUntil([&] { return Active() == "AdventureScene"; }), 45);
  EXPECT_EQ(bridge->interstitials, 1);
  // 8 is the index with Adventure open, the last chapter; completing that one leads back to Whale
  // and index 0.
  EXPECT_EQ(*Roulette::lastContentsIdx, 8);
  Frames(35);
  CompleteTheStep();
  EXPECT_LE(FramesUntil([&] { return Active() == "WhaleScene"; }), 45);
  EXPECT_EQ(*Roulette::lastContentsIdx, 0);
}

TEST_F(SceneConfigurationsTest, TheLoadingScreenDimsTheSceneBelowAndTakesItsTouches) {
  const std::filesystem::path dir = NAUTILO_FLOW_SHOTS_DIR;
  std::filesystem::create_directories(dir);
  Open(EGameType::Nautilo_Lobby, "Lobby");
  // Gives the lobby time to come to rest, so that the reference colour is not read while the scene
  // is still appearing.
  Frames(30);
  const eng::Color32 before = app_.ReadPixel(40, 40);
  Loading::ShowLoading();
  Frames(10);
  const std::filesystem::path file = dir / "Lobby_loading.png";
  ASSERT_TRUE(app_.Screenshot(file.string())) << file;
  EXPECT_GT(std::filesystem::file_size(file), 10000u);
  // The sea behind is dimmed, not hidden.
  const eng::Color32 dimmed = app_.ReadPixel(40, 40);
  // The two limits tell dimmed from unchanged and from black: with a blue of 180 before, only 21
  // to 139 pass.
  EXPECT_LT(dimmed.b + 40, before.b);
  EXPECT_GT(dimmed.b, 20);
  // And it takes the touches meant for the animal in the middle.
  app_.Tap({640, 370});
  // Leaves time for a tap that got through to show its effect.
  Frames(40);
  EXPECT_EQ(Active(), "Lobby");
  // An active lobby alone would not prove that the touch was held back, so the log must not show a
  // started game either.
  EXPECT_FALSE(Logged(eng::LogLevel::Info, "PlayGame"));
}

}  // namespace
