// The fish chapter's three scenes on the headless app with the real art:
// each starts with every binding wired (no error), the games answer real
// taps and drags, and screenshots of every step mid-play, both cut-scenes,
// the celebration and the bubble transition go to the build tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "content/scenes/fish/fish_scenes.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/world.h"
#include "game/chapters/fish/fish_find1.h"
#include "game/chapters/fish/fish_find2.h"
#include "game/chapters/fish/hidden_fish.h"
#include "game/chapters/minigames/jigsaw_puzzle.h"
#include "game/chapters/minigames/jigsaw_puzzle_game.h"
#include "game/core/game_controller.h"
#include "scene_fixture.h"

namespace {

using nautilo::Fish_Find1;
using nautilo::Fish_Find2;

class FishScenes : public scene_test::SceneTest {
protected:
  FishScenes() : SceneTest(true) {}

  // Saves the screen as fish_<name>.png (scene_test::SceneTest::Shot).
  int Shot(const std::string& name) { return SceneTest::Shot("fish_" + name); }

  void Open(const char* scene) {
    eng::SceneManager::LoadScene(scene);
    ASSERT_TRUE(RunUntilScene(scene, 10));
  }
  // 30 frames make a second, and the added half rounds to the nearest frame: 2.2 s runs 66 frames,
  // 0.6 s runs 18.
  void Seconds(float s) { Frames(static_cast<int>(s * 30 + 0.5f)); }
  void TapWorld(eng::Vec3 at) { app().TapWorld({at.x, at.y}); }
};

TEST_F(FishScenes, OpeningThenHideAndSeekToItsBubbleTransition) {
  Open(nautilo::content::kFishScene01);
  Seconds(2.2f);
  EXPECT_GT(Shot("cutscene01"), 20);
  Fish_Find1* find = Find<Fish_Find1>(true);
  ASSERT_NE(find, nullptr);
  // The game object exists while the film still plays, so wait until it is active and its fish are
  // made; fishs[0] below needs a filled list.
  ASSERT_TRUE(app().RunUntil([&] { return find->gameObject().activeInHierarchy() && !find->fishs.empty(); }, 200));
  Frames(10);
  EXPECT_GT(Shot("find1"), 20);
  // The first tap on a fish makes it peek; the picture shows it mid-wriggle.
  nautilo::HiddenFish* first = find->fishs[0].get();
  TapWorld(first->transform().position());
  EXPECT_EQ(first->iTouchCurCount, 1);
  Seconds(0.6f);
  for (const auto& h : find->fishs) {
    nautilo::HiddenFish* fish = h.get();
    // Each fish needs two taps to count. The one tapped above already stands at 1 and skips this
    // branch; the others get their first tap here and, 18 frames later, the second one below.
    if (fish->iTouchCurCount == 0) {
      TapWorld(fish->transform().position());
      Seconds(0.6f);
    }
    TapWorld(fish->transform().position());
    Frames(3);
  }
  EXPECT_EQ(find->iCurScore, Fish_Find1::IFISH_COUNT);
  Seconds(Fish_Find1::FINISH_DELAY + 1);
  EXPECT_GT(Shot("find1_celebration"), 20);
  // The extra second waited before the celebration picture counts too: 1 - 0.6 puts this picture
  // 0.4 s past the two delays added together.
  Seconds(Fish_Find1::CHANGE_EFFECT_DELAY - 0.6f);
  EXPECT_GT(Shot("find1_bubbles"), 20);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

TEST_F(FishScenes, TheCatchGameCrossesAndCatchesUnderARealDrag) {
  Open(nautilo::content::kFishScene02);
  Frames(2);
  Fish_Find2* game = Find<Fish_Find2>(true);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->bGameStart);
  Seconds(3);
  EXPECT_FALSE(game->interactableObjectController->activeObjects.empty());
  // A finger on Zuri drags her up through the crossing sea.
  const eng::Vec3 at = game->characterObj->transform().position();
  app().PressWorld({at.x, at.y});
  // Gives the press a frame of its own before the finger starts to move.
  Frames(1);
  // Thirty small steps, one a frame, end at 30 * 0.12 = 3.6 across and 30 * 0.1 = 3 up. The
  // release below uses the same point, so letting go adds no jump.
  for (int i = 1; i <= 30; ++i) {
    app().MoveWorld({at.x + 0.12f * static_cast<float>(i), at.y + 0.1f * static_cast<float>(i)});
    Frames(1);
  }
  EXPECT_GT(Shot("find2"), 20);
  app().ReleaseWorld({at.x + 3.6f, at.y + 3});
  Frames(1);
  // Only x is compared, with 0.05 of slack: she must have followed the finger the whole 3.6.
  EXPECT_NEAR(game->characterObj->transform().position().x, at.x + 3.6f, 0.05f);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

TEST_F(FishScenes, TheJigsawOfTheFamilyThenTheClosingFilm) {
  Open(nautilo::content::kFishScene03);
  Frames(3);
  auto* game = Find<nautilo::JigsawPuzzleGame>(true);
  auto* puzzle = Find<nautilo::JigsawPuzzle>(true);
  ASSERT_TRUE(game && puzzle);
  ASSERT_EQ(puzzle->allPieces.size(), 9u);
  EXPECT_GT(Shot("jigsaw"), 20);
  auto* drag = game->DragGame();
  for (int n = 0; n < 9; ++n) {
    // A placed piece leaves curPieces, so the front is taken afresh each turn and is the next one
    // still to place; the list must be empty after nine.
    nautilo::JigsawPiece* piece = puzzle->curPieces.front().get();
    const eng::Vec3 from = piece->transform().position();
    // The target is looked up by the piece's own index, not by n, so the order in which the pieces
    // are offered doesn't matter.
    const eng::Vec3 to = drag->successRanges[static_cast<size_t>(piece->pieceIndex)]->transform().position();
    app().PressWorld({from.x, from.y});
    Frames(1);
    for (int i = 1; i <= 6; ++i) {
      // t runs from 1/6 to 1, so the last move already rests on the target when the piece is
      // released.
      const float t = static_cast<float>(i) / 6;
      app().MoveWorld({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      Frames(1);
    }
    // Taken on the fifth turn before the release: four pieces are placed and the fifth is still
    // held over its place.
    if (n == 4) {
      EXPECT_GT(Shot("jigsaw_half"), 20);
    }
    app().ReleaseWorld({to.x, to.y});
    Frames(1);
  }
  EXPECT_TRUE(puzzle->curPieces.empty());
  Frames(15);
  EXPECT_GT(Shot("jigsaw_done"), 20);
  Seconds(4.5f);
  EXPECT_GT(Shot("cutscene02"), 20);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

}  // namespace
