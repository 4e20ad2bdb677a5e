// The seal chapter's three scenes on the headless app with the real art:
// each starts with every binding its steps need (no error), its films and
// steps are drawn, and a screenshot of each step mid-play and of each film
// goes to the build tree for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "content/scenes/seal/seal_scenes.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/world.h"
#include "game/chapters/seal/seal_find_game.h"
#include "game/chapters/seal/seal_jump_game.h"
#include "game/chapters/seal/seal_rhythm_game.h"
#include "game/core/game_controller.h"
#include "scene_fixture.h"

namespace {

using nautilo::content::kSealFindScene;
using nautilo::content::kSealJumpScene;
using nautilo::content::kSealRhythmScene;

class SealScenes : public scene_test::SceneTest {
protected:
  SealScenes() : SceneTest(true) {}

  // Saves the screen as seal_<name>.png (scene_test::SceneTest::Shot).
  int Shot(const std::string& name) { return SceneTest::Shot("seal_" + name); }
  void Open(const char* scene) {
    eng::SceneManager::LoadScene(scene);
    ASSERT_TRUE(RunUntilScene(scene, 10));
  }
  void TapWorld(eng::Vec2 at, int times) {
    for (int i = 0; i < times; ++i) app().TapWorld(at);
  }
};

TEST_F(SealScenes, TheCastleSceneOpensWithItsFilmThenTheRollingFamily) {
  Open(kSealFindScene);
  Frames(70);
  EXPECT_GT(Shot("opening"), 20);
  auto* game = Find<nautilo::SealFindGame>(true);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(app().RunUntil([&] { return game->gameObject().activeInHierarchy(); }, 30 * 8));
  Frames(30);
  EXPECT_GT(Shot("find_tutorial"), 20);
  TapWorld({5.2f, -1.0f}, 6);
  Frames(20);
  EXPECT_GT(Shot("find_rolling"), 20);
  // The finale without rolling all the way: each animal set just short of
  // its goal, one tap each.
  for (size_t i = 0; i < game->animals.size(); ++i) {
    game->animals[i]->transform().set_position(game->goals[i]->position() - eng::Vec3(0.1f, 0, 0));
    TapWorld({5.2f, -1.0f}, 1);
    Frames(2);
  }
  ASSERT_TRUE(game->IsAllAnimalArrived());
  Frames(75);  // the crab has come out and dances
  EXPECT_GT(Shot("find_finale"), 20);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

TEST_F(SealScenes, TheJumpSceneRunsCrabsUnderTheSeals) {
  Open(kSealJumpScene);
  Frames(30);
  EXPECT_GT(Shot("jump_tutorial"), 20);
  auto* game = Find<nautilo::SealJumpGame>(true);
  ASSERT_NE(game, nullptr);
  app().TapWorld({-5.0f, -2.0f});
  Frames(100);
  app().TapWorld({0.0f, -2.0f});
  Frames(8);
  EXPECT_GT(Shot("jump_play"), 20);
  EXPECT_TRUE(game->isFinishTutorial);
  game->scoreUI->AddProgress(static_cast<float>(game->maxScore), 0);  // a full gauge: the ending
  Frames(60 + 50);
  EXPECT_TRUE(game->endingAnimation->activeSelf());
  EXPECT_GT(Shot("jump_ending"), 20);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

TEST_F(SealScenes, TheSongSceneBringsBallsDownTheLanesThenTheClosingFilm) {
  Open(kSealRhythmScene);
  auto* step = Find<nautilo::SealRhythmGame>(true);
  ASSERT_NE(step, nullptr);
  Frames(30);
  EXPECT_GT(Shot("rhythm_tutorial"), 20);
  ASSERT_TRUE(app().RunUntil([&] { return step->IsSongStarted(); }, 30 * 5));
  Frames(75);  // the first ball nears dad's ring
  app().TapWorld({-5.0f, -2.6f});
  Frames(2);
  EXPECT_GT(Shot("rhythm_play"), 20);
  step->Complete();  // on to the closing film without playing the whole song
  Frames(60);
  EXPECT_GT(Shot("closing"), 20);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

}  // namespace
