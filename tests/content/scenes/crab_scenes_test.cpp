// The crab chapter's two scenes as built: every step and film is wired
// (real taps reach the games), and screenshots of each step mid-play, the
// films and the score popup are written for people to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/scenes/crab/crab_scenes.h"
#include "eng/core/time.h"
#include "eng/scene/game_object.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/world.h"
#include "eng/tween/tweens.h"
#include "game/chapters/crab/crab_bubble.h"
#include "game/chapters/crab/crab_tongs.h"
#include "game/chapters/crab/trash_obstacle.h"
#include "game/core/cut_scene.h"
#include "game/core/game_controller.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"
#include "game/presentation/smooth_slider.h"
#include "game/presentation/swf_simple_animation.h"
#include "game/presentation/swf_simple_animator.h"
#include "game/presentation/timer.h"
#include "game/ui/popup_score.h"
#include "scene_fixture.h"

namespace {

using nautilo::Crab_Bubble;
using nautilo::Crab_Tongs;

// Flat fills of the art (assets/art/STYLE.md and the chapter's own).
constexpr eng::Color32 kCrabRed{0xF2, 0x55, 0x4C, 0xFF};
constexpr eng::Color32 kSand{0xF6, 0xD9, 0xA0, 0xFF};
constexpr eng::Color32 kCream{0xFF, 0xF6, 0xE0, 0xFF};
constexpr eng::Color32 kReadyYellow{0xFF, 0xD4, 0x5C, 0xFF};
constexpr eng::Color32 kStarfish{0xFF, 0xB3, 0x47, 0xFF};
constexpr eng::Color32 kOctopus{0xC3, 0x9B, 0xEA, 0xFF};
constexpr eng::Color32 kWave{0x3F, 0xA9, 0xF5, 0xFF};

class CrabShots : public scene_test::SceneTest {
protected:
  CrabShots() : SceneTest(true) {}

  // Saves the screen as crab_`name`.png, then how many points of a coarse
  // grid show `colour` (the art's flat fills; each channel within 12, as
  // the renderer blends edges).
  int Shot(const std::string& name, eng::Color32 colour) {
    std::filesystem::create_directories(NAUTILO_SCENE_SHOTS_DIR);
    EXPECT_TRUE(app().Screenshot(std::string(NAUTILO_SCENE_SHOTS_DIR) + "/crab_" + name + ".png"));
    int hits = 0;
    for (int y = 4; y < 720; y += 8)
      for (int x = 4; x < 1280; x += 8) {
        const eng::Color32 c = app().ReadPixel(x, y);
        hits += std::abs(c.r - colour.r) <= 12 && std::abs(c.g - colour.g) <= 12 && std::abs(c.b - colour.b) <= 12;
      }
    return hits;
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 30 + 0.5f)); }
  // Game time at four times the pace: the waits between shots cost a
  // quarter of the frames (pixels are drawn every frame).
  void Skip(float s) {
    eng::Time::setTimeScale(4);
    Frames(static_cast<int>(s * 30 / 4 + 0.5f));
    eng::Time::setTimeScale(1);
  }
};

TEST_F(CrabShots, OpeningFilmThenTheBubbleGameAndItsScore) {
  eng::SceneManager::LoadScene(nautilo::content::kCrabBubbleScene);
  ASSERT_TRUE(RunUntilScene(nautilo::content::kCrabBubbleScene, 5));
  Seconds(1.5f);
  EXPECT_GT(Shot("opening_walk", kCrabRed), 30);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
  Seconds(2.1f);  // the shutter's flash
  EXPECT_LT(Shot("opening_shutter", kSand), 100) << "the flash washes the beach out";
  Crab_Bubble* game = Find<Crab_Bubble>(true);
  ASSERT_NE(game, nullptr);
  Skip(2.6f);  // the film lasts 5.5 s
  ASSERT_TRUE(game->gameObject().activeSelf()) << "the film ends into the game";
  Skip(9);
  app().TapWorld({-2, 0});
  Frames(3);
  ASSERT_NE(game->crab->curAnim(), nullptr);
  EXPECT_EQ(game->crab->curAnim()->animName, "Left") << "the left claw snaps";
  EXPECT_GT(Shot("bubble_play", kCrabRed), 30);

  game->gameTimer->CurTime = 0.05f;
  Skip(1.5f);
  EXPECT_GT(Shot("bubble_score", kCream), 500) << "the score popup's panel";
}

TEST_F(CrabShots, TheTongsGameFromItsTutorialToItsEndingAndTheClosingFilm) {
  eng::SceneManager::LoadScene(nautilo::content::kCrabTongsScene);
  ASSERT_TRUE(RunUntilScene(nautilo::content::kCrabTongsScene, 5));
  Seconds(1.5f);
  EXPECT_GT(Shot("tongs_tutorial", kCrabRed), 30);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
  Crab_Tongs* game = Find<Crab_Tongs>(true);
  ASSERT_NE(game, nullptr);
  Seconds(3);
  app().TapWorld(game->CrabObj->transform().position().xy());
  Seconds(0.5f);
  EXPECT_GT(Shot("tongs_ready", kReadyYellow), 300);
  Skip(3 + 6);
  EXPECT_GT(Shot("tongs_play", kCrabRed), 30);

  // The last cut: one item short of the full gauge, a can at the crab.
  game->curSlicedTrash = Crab_Tongs::IMAX_GAUGE - 1;
  game->GaugeUISmoothSlider->SetValue(0.95f);
  game->bMove = false;
  game->bDefeat = false;
  auto* items = game->InteractableObjectControllerComp.get();
  nautilo::InteractableObject* can = items->CreateNewObject(game->TrashList[0].get());
  can->transform().set_position(game->CrabObj->transform().position());
  Seconds(0.3f);
  EXPECT_GT(Shot("tongs_cut", kCrabRed), 30);
  Skip(0.7f + 10);
  EXPECT_GT(Shot("tongs_ending", kStarfish), 30) << "the companions came in";
  EXPECT_GT(Shot("tongs_ending", kOctopus), 30);
  Skip(5.5f);
  EXPECT_GT(Shot("tongs_big_wave", kWave), 3000) << "the wave covers the beach";
  Skip(1.5f);
  EXPECT_GT(Shot("closing", kOctopus), 30);
  EXPECT_GT(Shot("closing", kCrabRed), 30);
}

// Playing the chapter again builds the same scene: nothing it makes once
// (templates, shared animations, sounds) piles up, and nothing of the last
// visit is left behind.
class CrabReplay : public scene_test::SceneTest {};

TEST_F(CrabReplay, ASecondVisitBuildsTheSameScene) {
  struct Census {
    size_t objects;
    int tweens, sequences;
    bool operator==(const Census&) const = default;
  };
  auto visit = [&](const char* scene, int frames) {
    eng::SceneManager::LoadScene(scene);
    EXPECT_TRUE(RunUntilScene(scene, 5));
    Frames(frames);
    return Census{eng::World::Current().liveObjectCount(), eng::Tweens::TweenCount(), eng::Tweens::SequenceCount()};
  };
  // The first round also makes what lives for the whole run (the sound
  // manager's players, say); the second must add nothing to it.
  visit(nautilo::content::kCrabTongsScene, 60);
  visit(nautilo::content::kCrabBubbleScene, 30);
  const Census first = visit(nautilo::content::kCrabTongsScene, 60);
  visit(nautilo::content::kCrabBubbleScene, 30);
  const Census again = visit(nautilo::content::kCrabTongsScene, 60);
  EXPECT_EQ(again.objects, first.objects);
  EXPECT_EQ(again.tweens, first.tweens);
  EXPECT_EQ(again.sequences, first.sequences);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

}  // namespace
