// The blowfish chapter's two scenes as built: each starts (every step has
// its bindings), a full gauge and the hop that follows lead to the shark
// scene, and the shark's escape, the screen bubble and the closing film lead
// to the next chapter; screenshots of each step and film mid-play go to the
// build tree for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "content/scenes/blowfish/blowfish_scenes.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/world.h"
#include "game/chapters/blowfish/blowfish_balloon_game.h"
#include "game/chapters/blowfish/blowfish_shark_game.h"
#include "game/core/cut_scene.h"
#include "game/core/game_scene_controller.h"
#include "scene_fixture.h"

namespace {

using nautilo::BlowfishBalloonGame;
using nautilo::BlowfishSharkGame;

class BlowfishScenes : public scene_test::SceneTest {
protected:
  BlowfishScenes() : SceneTest(true) {}

  void Start(const char* scene) { OpenChapterScene(nautilo::EGameType::Nautilo_BlowFish, scene); }
  void ExpectNoErrors() { EXPECT_EQ(logs().Errors(), 0) << logs().Dump(); }
};

TEST_F(BlowfishScenes, TheBalloonSceneOpensWithItsFilmPlaysAndGoesOnToTheSharkOnceTheGaugeIsFull) {
  Start(nautilo::content::kBlowfishBalloonSceneName);
  Frames(50);
  EXPECT_GT(Shot("blowfish_opening"), 20);
  nautilo::CutScene* opening = Film("BlowFish_Opening");
  ASSERT_NE(opening, nullptr);
  opening->Finish();
  Frames(90);  // balloons on their way up
  BlowfishBalloonGame* step = Find<BlowfishBalloonGame>();
  ASSERT_NE(step, nullptr);
  ASSERT_TRUE(step->gameObject().activeInHierarchy());
  EXPECT_FALSE(step->balloonGenerator->activeObjects.empty());

  const eng::Vec2 at = step->blowfish->transform().position().xy();
  app().PressWorld(at);
  Frames(2);
  app().MoveWorld(at + eng::Vec2{1.5f, 1.0f});
  Frames(6);
  EXPECT_TRUE(step->IsDragging());
  EXPECT_GT(Shot("blowfish_balloon_drag"), 20);

  step->scoreUI->SetValue(static_cast<float>(step->gameData->MaxScore() - 1));
  step->scoreUI->AddProgress(5, 0);  // the last balloon
  Frames(20);
  EXPECT_GT(Shot("blowfish_balloon_finish"), 20);
  Frames(30);
  EXPECT_TRUE(step->finishAnimation->activeSelf());
  EXPECT_GT(Shot("blowfish_balloon_hop"), 20);
  app().ReleaseWorld(at);
  // The hop's end completes the step, the last of its scene.
  EXPECT_TRUE(RunUntilScene(nautilo::content::kBlowfishSharkSceneName, 300));
  ExpectNoErrors();
}

TEST_F(BlowfishScenes, TheSharkSceneRunsFromTheTapsToTheEscapeTheBubbleAndTheClosingFilmToTheNextChapter) {
  Start(nautilo::content::kBlowfishSharkSceneName);
  Frames(40);
  BlowfishSharkGame* step = Find<BlowfishSharkGame>();
  ASSERT_NE(step, nullptr);
  EXPECT_TRUE(step->tutorial->activeSelf());
  EXPECT_GT(Shot("blowfish_shark_start"), 20);

  auto tap = [&](int fish, int times) {
    const eng::Vec2 at = step->blowFishes[fish]->input->transform().position().xy();
    for (int i = 0; i < times; ++i) app().TapWorld(at);
  };
  tap(0, 5);
  tap(1, 10);
  Frames(4);
  EXPECT_EQ(step->blowFishes[0]->animator->curAnim()->animName, "middle");
  EXPECT_EQ(step->blowFishes[1]->animator->curAnim()->animName, "angry");
  EXPECT_GT(Shot("blowfish_shark_puffing"), 20);

  tap(0, 5);
  tap(2, 10);
  Frames(15);
  EXPECT_EQ(step->shark->animator->curAnim()->animName, "runaway");
  EXPECT_GT(Shot("blowfish_shark_runaway"), 20);
  // The runaway clip's end (about 1.3 s) starts the ending; 3 s later the bubble.
  Frames(30 * 4 + 20);
  EXPECT_TRUE(step->screenBubble->gameObject().activeSelf());
  EXPECT_GT(Shot("blowfish_shark_bubble"), 20);
  // The bubble's end completes the step: the closing film.
  Frames(60);
  nautilo::CutScene* closing = Film("BlowFish_Closing");
  ASSERT_NE(closing, nullptr);
  EXPECT_TRUE(closing->gameObject().activeSelf());
  Frames(40);
  EXPECT_GT(Shot("blowfish_closing"), 20);
  EXPECT_TRUE(RunUntilScene(FirstSceneOf(nautilo::EGameType::Nautilo_Seal), 400));
  ExpectNoErrors();
}

}  // namespace
