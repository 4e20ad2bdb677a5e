// Screenshots of the game's screens as a child sees them, written into the
// build tree for people to look at. Each also checks that the screen is
// drawn: the picture is not one flat colour.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "eng/scene/scene_manager.h"
#include "game/core/loading.h"
#include "scene_fixture.h"

namespace {

class SceneShots : public scene_test::SceneTest {
protected:
  SceneShots() : SceneTest(true) {}

  // Saves the screen as `name`.png and counts its distinct colours on a
  // coarse grid.
  int Shot(const std::string& name) {
    std::filesystem::create_directories(NAUTILO_SCENE_SHOTS_DIR);
    EXPECT_TRUE(app().Screenshot(std::string(NAUTILO_SCENE_SHOTS_DIR) + "/" + name + ".png"));
    std::set<uint32_t> colours;
    for (int y = 8; y < 720; y += 24)
      for (int x = 8; x < 1280; x += 24) {
        const eng::Color32 c = app().ReadPixel(x, y);
        colours.insert(static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b);
      }
    return static_cast<int>(colours.size());
  }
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
