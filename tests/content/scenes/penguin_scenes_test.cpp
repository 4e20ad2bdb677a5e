// The penguin chapter's two scenes as built: each starts (every step has
// its bindings); in the dress-up scene a wipe clears the bubbles, the
// clothes panel shows, an item carried shows its outline on its own penguin
// and the last one worn starts the dance; in the find scene the tutorial
// starts the animals, a touch fills the gauge and the full gauge leads to
// the dance and the closing film. Screenshots of each step and film
// mid-play go to the build tree for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "content/scenes/penguin/penguin_scenes.h"
#include "eng/anim/vector_clip.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/world.h"
#include "game/chapters/penguin/bubble_pop.h"
#include "game/chapters/penguin/penguin_arrange_game.h"
#include "game/chapters/penguin/penguin_find_game.h"
#include "game/core/cut_scene.h"
#include "game/core/game_scene_controller.h"
#include "game/input/interactable_object_controller.h"
#include "game/presentation/smooth_slider.h"
#include "scene_fixture.h"

namespace {

using nautilo::PenguinArrangeGame;
using nautilo::PenguinFindGame;

class PenguinScenes : public scene_test::SceneTest {
protected:
  PenguinScenes() : SceneTest(true) {}

  void Start(const char* scene) { OpenChapterScene(nautilo::EGameType::Nautilo_Penguin, scene); }
  // Where `parent/child` is (world), the first active object of that name.
  static eng::Vec2 At(const std::string& parent, const std::string& child) {
    eng::GameObject* p = eng::World::Current().Find(parent);
    eng::Transform* c = p ? p->transform().Find(child) : nullptr;
    EXPECT_NE(c, nullptr) << parent << "/" << child;
    return c ? c->position().xy() : eng::Vec2{};
  }
  void Carry(eng::Vec2 from, eng::Vec2 to) {
    app().PressWorld(from);
    Frames(1);
    for (int i = 1; i <= 6; ++i) {
      app().MoveWorld(eng::Vec2::Lerp(from, to, i / 6.0f));
      Frames(1);
    }
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 30 + 0.5f)); }
  void ExpectNoErrors() { EXPECT_EQ(logs().Errors(), 0) << logs().Dump(); }
};

TEST_F(PenguinScenes, TheDressUpSceneOpensWithItsFilmAndEndsInTheDanceOnceEveryPenguinIsDressed) {
  Start(nautilo::content::kPenguinArrangeScene);
  Frames(100);
  EXPECT_GT(Shot("penguin_opening"), 20);
  nautilo::CutScene* opening = Film("Penguin_Opening");
  ASSERT_NE(opening, nullptr);
  opening->Finish();
  Frames(20);
  auto* step = Find<PenguinArrangeGame>();
  ASSERT_NE(step, nullptr);
  ASSERT_TRUE(step->gameObject().activeInHierarchy());
  EXPECT_EQ(step->bubbleList.size(), 14u);
  EXPECT_GT(Shot("penguin_bubbles"), 20);

  // Row by row, as the play-through wipes.
  for (float y : {2.9f, 1.3f, 0.4f, -2.1f}) {
    app().DragWorld({-7.6f, y}, {4.4f, y}, 24);
    Frames(2);
  }
  Frames(20);
  ASSERT_TRUE(step->bubbleList.empty());
  ASSERT_TRUE(step->dragPanel->activeSelf());
  EXPECT_GT(Shot("penguin_panel"), 20);

  // The hat carried over Papa: its outline shows on him, no other.
  Carry(At("Panel", "hat"), At("Papa", "Spot"));
  EXPECT_GT(step->hintList[0]->alpha(), 0);
  EXPECT_EQ(step->hintList[1]->alpha(), 0);
  EXPECT_GT(Shot("penguin_carry_hat"), 20);
  app().ReleaseWorld(At("Papa", "Spot"));
  Frames(2);
  for (const auto& [item, who] : {std::pair{"scarf", "Mama"}, std::pair{"glasses", "Kavi"}}) {
    Carry(At("Panel", item), At(who, "Spot"));
    app().ReleaseWorld(At(who, "Spot"));
    Frames(2);
  }
  EXPECT_EQ(step->wearItemCount, 3);
  Seconds(PenguinArrangeGame::DANCE_DELAY + 0.5f);
  EXPECT_TRUE(step->finishEffect->activeSelf());
  EXPECT_GT(Shot("penguin_dance"), 20);
  ExpectNoErrors();
}

TEST_F(PenguinScenes, TheFindSceneStartsAtTheTutorialAndAFullGaugeLeadsToTheDanceAndTheClosingFilm) {
  Start(nautilo::content::kPenguinFindScene);
  Frames(5);
  auto* step = Find<PenguinFindGame>();
  ASSERT_NE(step, nullptr);
  ASSERT_TRUE(step->tutorial->activeSelf());
  EXPECT_GT(Shot("penguin_find_tutorial"), 20);
  app().TapWorld(step->tutorial->transform().position().xy());
  EXPECT_TRUE(step->genController->IsPlaying());
  Seconds(3);
  ASSERT_FALSE(step->genController->activeObjects.empty());
  EXPECT_GT(Shot("penguin_find_jumping"), 20);

  // The gauge filled as by the last right touch.
  step->scoreUI->AddProgress(step->maxScore, 0.3f);
  Seconds(PenguinFindGame::ENDING_DELAY + 0.6f);
  EXPECT_TRUE(step->endingAnimation->activeSelf());
  EXPECT_GT(Shot("penguin_find_ending"), 20);
  // The closing film is found once it plays (inactive objects are not).
  ASSERT_TRUE(app().RunUntil([&] { return Film("Penguin_Closing") != nullptr; }, 150));
  Frames(60);
  EXPECT_GT(Shot("penguin_closing"), 20);
  ExpectNoErrors();
}

}  // namespace
