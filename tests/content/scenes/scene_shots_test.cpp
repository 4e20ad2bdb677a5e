// Screenshots of the game's screens as a child sees them, written into the
// build tree for people to look at. Each also checks that the screen is
// drawn: the picture is not one flat colour.
#include <gtest/gtest.h>

#include <string>

#include "eng/scene/scene_manager.h"
#include "game/core/loading.h"
#include "scene_fixture.h"

namespace {

class SceneShots : public scene_test::SceneTest {
protected:
  SceneShots() : SceneTest(true) {}
};

TEST_F(SceneShots, IntroThenPolicy) {
  eng::SceneManager::LoadScene("Intro");
  ASSERT_TRUE(RunUntilScene("Intro", 5));
  Frames(45);  // the intro animation is under way
  EXPECT_GT(Shot("intro"), 8);
  ASSERT_TRUE(RunUntilScene("Policy", 30 * 12));
  Frames(45);
  EXPECT_GT(Shot("policy"), 8);
}

TEST_F(SceneShots, Title) {
  eng::SceneManager::LoadScene("Title");
  ASSERT_TRUE(RunUntilScene("Title", 5));
  Frames(60);  // the title art has popped in, the fade is over
  EXPECT_GT(Shot("title"), 20);
}

TEST_F(SceneShots, LobbyCentreSideAndLoading) {
  eng::SceneManager::LoadScene("Lobby");
  ASSERT_TRUE(RunUntilScene("Lobby", 5));
  Frames(60);
  EXPECT_GT(Shot("lobby_whale"), 20);
  app().Drag({900, 360}, {380, 360}, 12);  // a swipe to the left
  Frames(60);
  EXPECT_GT(Shot("lobby_after_swipe"), 20);
  nautilo::Loading::ShowLoading();
  Frames(10);
  EXPECT_GT(Shot("loading"), 8);
}

}  // namespace
