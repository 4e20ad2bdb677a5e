// The turtle chapter's scenes as their builders make them: every key the
// games and cut-scenes play has a clip in both languages; each scene starts
// (no step lacks a binding) and is drawn, in screenshots of the films, each
// game mid-play and the score popup, written into the build tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "content/scenes/turtle/turtle_sounds.h"
#include "eng/core/time.h"
#include "eng/scene/game_object.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/world.h"
#include "game/audio/audio_clip_activator.h"
#include "game/audio/audio_controller.h"
#include "game/chapters/turtle/turtle_intro.h"
#include "game/chapters/turtle/turtle_jump.h"
#include "game/chapters/turtle/turtle_swim.h"
#include "game/core/game_manager.h"
#include "game/presentation/timer.h"
#include "game/ui/popup_score.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

using nautilo::AudioController;

// Loads no scene: the sound builders fill one bare controller, so a missing clip shows up without
// playing the games. The default fixture, without pixels, is enough.
TEST_F(SceneTest, EveryKeyOfTheTurtleGamesHasAClipInBothLanguages) {
  eng::GameObject* go = eng::GameObject::Create("AudioController");
  auto* audio = go->AddComponent<AudioController>();
  // All five builders get the same transform, so a single controller has to answer for every key
  // in the list below.
  nautilo::content::AddTurtleCutScene01Sounds(go->transform());
  nautilo::content::AddTurtleIntroSounds(go->transform());
  nautilo::content::AddTurtleJumpSounds(go->transform());
  nautilo::content::AddTurtleSwimSounds(go->transform());
  nautilo::content::AddTurtleCutScene02Sounds(go->transform());
  const char* keys[] = {"bgm_turtle",     "cutscene_1",
                        "turtle_find",    "turtle_idle",
                        "peeltouch",      "appear",
                        "turtle_hello00", "turtle_hello01",
                        "turtle_hello02", "turtle_nubo_jump",
                        "gauge",          "fly",
                        "waterin",        "bubble",
                        "closeup",        "turtle_step",
                        "swimming",       "turtle_nubo_movelr",
                        "timer",          "move",
                        "fish",           "score",
                        "complete",       "turtle_cutscene_2"};
  for (nautilo::ELanguage language : {nautilo::ELanguage::Korean, nautilo::ELanguage::English}) {
    // Set before the lookups because the language is global state and not an argument of
    // GetClipByKey or GetClip.
    nautilo::GameManager::Language = language;
    for (const char* key : keys) {
      nautilo::AudioClipActivator* activator = audio->GetClipByKey(key);
      // Stops the test on an unknown key, since the next line dereferences the activator. A
      // missing clip is only an EXPECT, so the remaining keys are still checked.
      ASSERT_NE(activator, nullptr) << key;
      EXPECT_NE(activator->GetClip(), nullptr) << key;
    }
  }
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

class TurtleSceneShots : public SceneTest {
protected:
  TurtleSceneShots() : SceneTest(true) {}

  void Open(const std::string& scene) {
    eng::SceneManager::LoadScene(scene);
    ASSERT_TRUE(RunUntilScene(scene, 5));
  }
};

TEST_F(TurtleSceneShots, TheBeachFilmThenTheShellsOpeningOneByOne) {
  Open("Turtle_Beach");
  Frames(75);
  EXPECT_GT(Shot("turtle_cutscene1"), 20);
  nautilo::Turtle_Intro* intro = nullptr;
  // The predicate also stores what it finds, so `intro` is set as soon as the step is active. The
  // limit is 240 frames, or 8 s.
  ASSERT_TRUE(app().RunUntil([&] { return (intro = Find<nautilo::Turtle_Intro>()) != nullptr; }, 30 * 8))
      << "the shell game follows the film";
  Frames(10);
  EXPECT_GT(Shot("turtle_intro"), 20);
  // Seven taps on the left and three on the right. The checks below expect the grandfather's shell
  // to be open and the baby's touch count to be exactly 3.
  for (int i = 0; i < 7; ++i) app().TapWorld({-5.5f, -2});
  for (int i = 0; i < 3; ++i) app().TapWorld({5.0f, -2.3f});
  Frames(20);
  EXPECT_TRUE(intro->bGrandfaTurtleOpen);
  EXPECT_EQ(intro->curBabyTouchCount, 3);
  EXPECT_GT(Shot("turtle_intro_open"), 20);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

TEST_F(TurtleSceneShots, TheShoreHeldAndInFlight) {
  Open("Turtle_Shore");
  Frames(10);
  EXPECT_GT(Shot("turtle_jump_tutorial"), 20);
  app().TapWorld({0, 0});
  Frames(40);
  // Pressed without a release: the turtle stays held through the next 50 frames, about 1.7 s,
  // until ReleaseWorld at the same point lets it leap.
  app().PressWorld({-2.6f, 0.15f});
  Frames(50);
  auto* jump = Find<nautilo::Turtle_Jump>();
  ASSERT_NE(jump, nullptr);
  EXPECT_TRUE(jump->turtles[0]->IsClikedTurtle);
  EXPECT_GT(Shot("turtle_jump_hold"), 20);
  app().ReleaseWorld({-2.6f, 0.15f});
  // 18 frames are 0.6 s, short enough that the turtle must still be in the air. A longer wait
  // could miss IsFly and the flight picture.
  Frames(18);
  EXPECT_TRUE(jump->turtles[0]->IsFly);
  EXPECT_GT(Shot("turtle_jump_flight"), 20);
  // Waits for the turtle's own flag instead of a fixed time, with a limit of 180 frames, or 6 s.
  ASSERT_TRUE(app().RunUntil([&] { return jump->turtles[0]->bDie; }, 30 * 6)) << "the leap ends in the water";
  Frames(3);
  EXPECT_GT(Shot("turtle_jump_splash"), 20);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

TEST_F(TurtleSceneShots, TheSwimGameItsScorePopupAndTheClosingFilm) {
  Open("Turtle_Sea");
  Frames(150);
  app().TapWorld({4, 0});
  Frames(150);
  EXPECT_GT(Shot("turtle_swim"), 20);
  auto* swim = Find<nautilo::Turtle_Swim>();
  ASSERT_NE(swim, nullptr);
  // The line chosen by the single tap at (4, 0) above, so moving that tap can change this number.
  EXPECT_EQ(swim->curLineIndex, 3);
  // Half a second is about 15 frames, well within the 120 allowed below for the popup to appear.
  swim->timer->CurTime = 0.5f;  // the end of the run, without the minute
  ASSERT_TRUE(app().RunUntil([] { return !eng::FindObjectsOfType<nautilo::Popup_Score>().empty(); }, 30 * 4));
  Frames(20);
  EXPECT_GT(Shot("turtle_swim_score"), 20);
  // front() is valid because the wait above ended with a popup present. Button 0 moves on to the
  // closing film, whereas the shark rescue test clicks button 1 to play again.
  eng::FindObjectsOfType<nautilo::Popup_Score>().front()->ClickButton(0);
  Frames(75);
  EXPECT_GT(Shot("turtle_cutscene2"), 20);
  // Checked last, so an error logged by the game, the popup or the film fails the test.
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

}  // namespace
}  // namespace scene_test
