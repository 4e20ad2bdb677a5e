// The scene registry on real scene switches: a chapter's scenes one after
// another without fades, the next chapter behind the 1-second fades with one
// interstitial request, the wrap to the first chapter, the lobby's held
// load, and the one-load-at-a-time rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "eng/ui/image.h"
#include "flow_fixture.h"
#include "game/core/custom_scene_manager.h"
#include "game/core/game_scene_controller.h"
#include "game/core/roulette.h"
#include "game/core/util.h"
#include "game/input/input_controller.h"

namespace {

using namespace nautilo;
using flow_test::Config;

// Registers six scenes and gives four game types their scenes. The order of the configurations is
// the play order in a chapter, so Whale runs A, B, C. Crab and Seal get no scene, which the error
// test depends on.
class SceneRegistryTest : public flow_test::FlowTest {
protected:
  SceneRegistryTest() {
    for (const char* name : {"A", "B", "C", "S1", "Z", "Lobby"}) RegisterScene(name);
    GameSceneController::UseSceneConfigs({
        Config(EGameType::Nautilo_Lobby, "Lobby"),
        Config(EGameType::Nautilo_Whale, "A"),
        Config(EGameType::Nautilo_Whale, "B"),
        Config(EGameType::Nautilo_Whale, "C"),
        Config(EGameType::Nautilo_Shark, "S1"),
        Config(EGameType::Nautilo_Adventure, "Z"),
    });
  }

  // Plays `scene` of `game` as the lobby would have left it.
  void StartIn(EGameType game, const std::string& scene) {
    // The chapter is set by hand, since the load below goes straight to SceneManager and not
    // through the registry.
    GameSceneController::InitializeGame(game);
    eng::SceneManager::LoadScene(scene);
    Frames(2);
    ASSERT_EQ(Active(), scene);
    // Drops the starting scene's own build, so builds lists just what the test sets off.
    builds.clear();
  }
  float Cover() { return Util::IsInstanceExist() ? Util::Instance()->fadeDarkObj->color().a : 0.0f; }
};

TEST_F(SceneRegistryTest, AChaptersScenesFollowEachOtherWithoutFadesOrAds) {
  StartIn(EGameType::Nautilo_Whale, "A");
  GameSceneController::CompleteGame("A");
  // The highest cover seen over the frames, since a short fade could come and go before the switch
  // and leave the end value at 0.
  float darkest = 0;
  const int frames = FramesUntil([&] {
    darkest = std::max(darkest, Cover());
    return Active() == "B";
  });
  // A 1-second fade alone would take 30 frames, so 3 leaves room for the load and nothing else.
  EXPECT_LE(frames, 3);
  EXPECT_EQ(darkest, 0.0f);
  EXPECT_EQ(bridge->interstitials, 0);
  EXPECT_TRUE(Logged(eng::LogLevel::Info, "Scene B Loaded"));
  EXPECT_TRUE(Logged(eng::LogLevel::Info, "Scene A UnLoaded"));
  EXPECT_EQ(GameSceneController::GetCurrentGameType(), EGameType::Nautilo_Whale);
}

TEST_F(SceneRegistryTest, AfterTheLastSceneTheNextChapterComesBehindFadesWithOneAdRequest) {
  StartIn(EGameType::Nautilo_Whale, "C");
  GameSceneController::CompleteGame("C");
  bool inputOffWhileFading = false;
  float coverAtSwitch = -1, darkest = 0;
  const int frames = FramesUntil([&] {
    darkest = std::max(darkest, Cover());
    if (Util::IsInstanceExist() && Util::Instance()->isFadeOut && !InputController::Instance()->enabled())
      inputOffWhileFading = true;
    if (Active() == "S1" && coverAtSwitch < 0) coverAtSwitch = Cover();
    return Active() == "S1";
  });
  // One second of fade out (30 frames) and the load's own few frames.
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 36);
  EXPECT_TRUE(inputOffWhileFading);
  // Black when the switch-in was let go; the fade back starts at once.
  EXPECT_GE(darkest, 0.95f);
  // The cover loses about 1/30 a frame, so 0.85 allows four frames of fading back: 1 - 4/30 is
  // 0.87, five would give 0.83.
  EXPECT_GE(coverAtSwitch, 0.85f);
  EXPECT_EQ(bridge->interstitials, 1);
  EXPECT_TRUE(InputController::Instance()->enabled());
  // And back to the picture over one second.
  EXPECT_LE(FramesUntil([&] { return Cover() == 0.0f; }), 32);
  EXPECT_EQ(GameSceneController::GetCurrentGameType(), EGameType::Nautilo_Shark);
  EXPECT_EQ(*Roulette::lastContentsIdx, 1);
  EXPECT_EQ(builds, std::vector<std::string>{"S1"});
}

TEST_F(SceneRegistryTest, TheEndOfAChapterLeadsToTheNextChapterFromEveryLastScene) {
  struct Case {
    EGameType game;
    std::string finished;  // a name the chapter does not have counts as its end
    std::string next;
    EGameType nextGame;
    int idx;
  };
  const std::vector<Case> cases{
      {EGameType::Nautilo_Adventure, "Z", "A", EGameType::Nautilo_Whale, 0},
      {EGameType::Nautilo_Whale, "NotInTheChapter", "S1", EGameType::Nautilo_Shark, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finished);
    // 5 is none of the expected indices, so a value that was not written shows up.
    Roulette::lastContentsIdx = 5;
    // NotInTheChapter cannot be loaded, so that case starts in A and hands the name to
    // CompleteGame alone. The registry finds no scene after it and treats the chapter as finished.
    StartIn(c.game, c.finished == "NotInTheChapter" ? "A" : c.finished);
    GameSceneController::CompleteGame(c.finished);
    EXPECT_LE(FramesUntil([&] { return Active() == c.next; }), 40);
    EXPECT_EQ(GameSceneController::GetCurrentGameType(), c.nextGame);
    EXPECT_EQ(*Roulette::lastContentsIdx, c.idx);
    Frames(35);  // the fade in
  }
}

TEST_F(SceneRegistryTest, TheLobbysLoadIsHeldUntilItIsActivated) {
  StartIn(EGameType::Nautilo_Lobby, "Lobby");
  int ready = 0;
  ASSERT_TRUE(GameSceneController::LoadGame(EGameType::Nautilo_Shark, [&] { ++ready; }));
  EXPECT_LE(FramesUntil([&] { return ready > 0; }), 3);
  // Three seconds at 30 frames each: the load must wait for the activation and not let itself in
  // after a while.
  Frames(90);
  EXPECT_EQ(Active(), "Lobby");
  EXPECT_EQ(ready, 1);
  // A held load has not built the scene yet, although ready has been called.
  EXPECT_TRUE(builds.empty());
  GameSceneController::ActivateCurrentLoadedGame();
  EXPECT_LE(FramesUntil([&] { return Active() == "S1"; }), 2);
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(GameSceneController::GetCurrentGameType(), EGameType::Nautilo_Shark);
}

TEST_F(SceneRegistryTest, ASecondLoadWhileOneRunsIsRefusedAndTheFirstGoesOn) {
  struct Case {
    const char* name;
    std::function<bool()> second;
  };
  const std::vector<Case> cases{
      {"LoadScene", [] { return CustomSceneManager::Instance()->LoadScene("C"); }},
      {"ChangeSceneWithFade", [] { return GameSceneController::ChangeSceneWithFade("C", true); }},
      {"LoadGame", [] { return GameSceneController::LoadGame(EGameType::Nautilo_Adventure, nullptr); }},
      {"LoadAndPlayGame", [] { return GameSceneController::LoadAndPlayGame(EGameType::Nautilo_Adventure, true); }},
      {"CompleteGame again",
       [] {
    // The result of CompleteGame is not read here; the fixed false satisfies the check, and the
    // warning and the single build carry this case.
    GameSceneController::CompleteGame("A");
    return false;
       }},
      };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartIn(EGameType::Nautilo_Whale, "A");
    // Without this a warning from the case before would satisfy the check below.
    app_.log().Clear();
    GameSceneController::CompleteGame("A");
    Frames(1);
    EXPECT_FALSE(c.second());
    EXPECT_TRUE(Logged(eng::LogLevel::Warning, "still loading (one load at a time)"));
    EXPECT_LE(FramesUntil([&] { return Active() == "B"; }), 3);
    // Longer than a fade and a load together (about 36 frames), so a second load that was queued
    // instead of refused would appear in builds.
    Frames(70);
    EXPECT_EQ(builds, std::vector<std::string>{"B"});
    // A refused LoadGame or LoadAndPlayGame must leave the game type alone too, or the next
    // CompleteGame would search the wrong chapter.
    EXPECT_EQ(GameSceneController::GetCurrentGameType(), EGameType::Nautilo_Whale);
    EXPECT_EQ(bridge->interstitials, 0);
  }
}

TEST_F(SceneRegistryTest, AnActivationAskedForWithNoLoadRunningDoesNotSwitchInALaterLoad) {
  StartIn(EGameType::Nautilo_Lobby, "Lobby");
  // The early request is dropped with a warning. If it were remembered, the LoadGame below would
  // switch to S1 without being activated.
  CustomSceneManager::Instance()->ActivateCurrentLoadedScene();
  EXPECT_TRUE(Logged(eng::LogLevel::Warning, "with no scene loading"));
  ASSERT_TRUE(GameSceneController::LoadGame(EGameType::Nautilo_Shark, nullptr));
  Frames(30);
  EXPECT_EQ(Active(), "Lobby");
  GameSceneController::ActivateCurrentLoadedGame();
  EXPECT_LE(FramesUntil([&] { return Active() == "S1"; }), 2);
}

TEST_F(SceneRegistryTest, AGameTypeWithoutScenesOrAnUnknownSceneIsAnErrorNamingItAndLoadsNothing) {
  StartIn(EGameType::Nautilo_Whale, "A");
  // A known value, so a refused call that still moves the index is noticed.
  Roulette::lastContentsIdx = 0;
  EXPECT_FALSE(GameSceneController::LoadGame(EGameType::Nautilo_Crab, nullptr));
  EXPECT_TRUE(Logged(eng::LogLevel::Error, "no scene is configured for game type Nautilo_Crab (4)"));
  EXPECT_FALSE(GameSceneController::LoadAndPlayGame(EGameType::Nautilo_Seal, true));
  EXPECT_TRUE(Logged(eng::LogLevel::Error, "game type Nautilo_Seal (8)"));
  EXPECT_FALSE(GameSceneController::ChangeSceneWithFade("Nowhere", true));
  EXPECT_TRUE(Logged(eng::LogLevel::Error, "scene \"Nowhere\" is not registered"));
  // Outlasts a 30-frame fade and the load, so a scene change started in spite of the error would
  // show.
  Frames(40);
  EXPECT_EQ(Active(), "A");
  EXPECT_EQ(GameSceneController::GetCurrentGameType(), EGameType::Nautilo_Whale);
  EXPECT_EQ(*Roulette::lastContentsIdx, 0);
  EXPECT_FALSE(CustomSceneManager::Instance()->IsLoading());
  EXPECT_EQ(bridge->interstitials, 0);
}

TEST_F(SceneRegistryTest, TheNextSceneNameIsTheOneAfterTheFirstOccurrence) {
  GameSceneController::InitializeGame(EGameType::Nautilo_Whale);
  EXPECT_EQ(*GameSceneController::gameSceneNames, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(GameSceneController::GetNextGameSceneNameOrEmpty("A"), "B");
  EXPECT_EQ(GameSceneController::GetNextGameSceneNameOrEmpty("C"), "");
  // S1 belongs to another chapter: a name the chapter lacks and its last scene give the same empty
  // answer, which counts as the chapter's end.
  EXPECT_EQ(GameSceneController::GetNextGameSceneNameOrEmpty("S1"), "");
}

}  // namespace
