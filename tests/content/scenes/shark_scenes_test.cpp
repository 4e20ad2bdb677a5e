// The shark chapter's scenes on the headless app with pixels: each starts
// (every step's bindings wired), its steps are played by real taps on their
// objects, and a handful of screenshots (every cut-scene, every game
// mid-play, the score popup) are written for people to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/shark/shark_scenes.h"
#include "eng/scene/game_object.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/transform.h"
#include "eng/scene/world.h"
#include "eng/tween/tweens.h"
#include "game/chapters/minigames/teeth_game.h"
#include "game/chapters/shark/shark_fishing.h"
#include "game/chapters/shark/shark_rescue.h"
#include "game/chapters/shark/shark_teeth.h"
#include "game/core/cut_scene.h"
#include "game/ui/popup_score.h"
#include "scene_fixture.h"

namespace {

using nautilo::CutScene;

// Passes true for an app with pixels, which the screenshots read back.
class SharkScenes : public scene_test::SceneTest {
protected:
  SharkScenes() : SceneTest(true) {}

  // Loads `scene` and runs until it is active.
  void Open(const char* scene) {
    eng::SceneManager::LoadScene(scene);
    // A failed ASSERT leaves only Open, not the test that called it. The limit of 240 frames is 8
    // s at 1/30 s a frame.
    ASSERT_TRUE(RunUntilScene(scene, 240)) << logs().Dump();
  }
  // Runs until a step of type T is playing.
  template <class T> T* RunUntilStep(int maxFrames) {
    // The result is dropped on purpose of the second lookup: on a timeout Find returns nullptr,
    // which the tests assert on. Inactive objects are skipped, so a step still waiting its turn in
    // the chain does not count.
    app().RunUntil([this] { return Find<T>() != nullptr; }, maxFrames);
    return Find<T>();
  }
  // Sees active objects only, so a film that exists but is not switched on gives nullptr. That
  // lets the tests use it to check which film the chain has reached.
  CutScene* ActiveCutScene(const std::string& name) {
    for (CutScene* c : eng::FindObjectsOfType<CutScene>())
      if (c->gameObject().name() == name) return c;
    return nullptr;
  }
  void TapAt(const eng::GameObject& go) { app().TapWorld(go.transform().position().xy()); }
};

TEST_F(SharkScenes, FishingTheOpeningThePullAndTheCatch) {
  Open(nautilo::content::kSharkFishingScene);
  ASSERT_NE(ActiveCutScene("Shark_CutScene01"), nullptr) << "the chain starts with the opening film";
  Frames(80);
  EXPECT_GT(Shot("shark_opening"), 20);
  nautilo::Shark_Fishing* fishing = RunUntilStep<nautilo::Shark_Fishing>(300);
  ASSERT_NE(fishing, nullptr) << logs().Dump();
  const eng::GameObject& tapArea = fishing->clickInput->gameObject();
  // Five taps here and sixteen below make the 21 that bring the catch. The pause between them is
  // for checking the pull animation midway.
  for (int i = 0; i < 5; ++i) TapAt(tapArea);
  EXPECT_EQ(fishing->tamlo->curAnim()->animName, "pull");
  EXPECT_GT(Shot("shark_fishing"), 20);
  for (int i = 0; i < 16; ++i) TapAt(tapArea);
  EXPECT_EQ(fishing->currentTouchCount, 21);
  Frames(60);
  ASSERT_NE(ActiveCutScene("Shark_CutScene02"), nullptr) << "the catch follows the 21st tap";
  EXPECT_GT(Shot("shark_caught"), 20);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

TEST_F(SharkScenes, RescueARunItsEndAndTheScorePopup) {
  Open(nautilo::content::kSharkRescueScene);
  nautilo::Shark_Rescue* rescue = Find<nautilo::Shark_Rescue>();
  ASSERT_NE(rescue, nullptr) << logs().Dump();
  Frames(20);
  EXPECT_GT(Shot("shark_rescue_tutorial"), 20);
  for (int i = 0; i < 4; ++i) {
    // Rebuilt before each tap, since a tap can change the active objects. Handles whose object is
    // gone give null and are left out.
    std::vector<nautilo::InteractableObject*> live;
    for (const auto& h : rescue->interactableController->activeObjects)
      if (h.get()) live.push_back(h.get());
    // Guards the back() below, which needs at least one live object.
    ASSERT_FALSE(live.empty());
    TapAt(live.back()->gameObject());
  }
  EXPECT_GE(rescue->catchFishCount, 4);
  EXPECT_TRUE(rescue->gameTimer->IsRunning);
  Frames(120);
  EXPECT_GT(Shot("shark_rescue"), 20);
  // Leaves 0.1 s, about three frames, so the run ends through its own timer. The waits after it
  // add up to 95 + 120 = 215 frames.
  rescue->gameTimer->CurTime = 0.1f;  // the rest of the run
  Frames(5 + 30 * 3);
  EXPECT_GT(Shot("shark_rescue_end"), 20);
  Frames(30 * 4);
  auto popups = eng::FindObjectsOfType<nautilo::Popup_Score>();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_GT(Shot("shark_rescue_score"), 20);

  // "Again" twice over: each run ends where the first did, nothing grows.
  const size_t objects = eng::FindObjectsOfType<eng::Transform>(true).size();
  // Baselines taken with the first popup open. The object count above includes inactive objects,
  // so ones merely switched off and piling up would show too.
  const int tweens = eng::Tweens::TweenCount() + eng::Tweens::SequenceCount();
  for (int round = 0; round < 2; ++round) {
    // Button 1 plays again on the same step: the checks below expect the same `rescue` to be
    // incomplete, its timer running and its count back at 0.
    popups.front()->ClickButton(1);
    Frames(30);
    EXPECT_FALSE(rescue->IsComplete());
    EXPECT_TRUE(rescue->gameTimer->IsRunning);
    EXPECT_EQ(rescue->catchFishCount, 0);
    rescue->gameTimer->CurTime = 0.1f;
    // 5 + 210 = 215 frames, the same wait as after the first run, so the counts are compared at
    // the same point of a round.
    Frames(5 + 30 * 7);
    // Fetched anew each round, because the next pass clicks the popup of this run and not the one
    // already answered.
    popups = eng::FindObjectsOfType<nautilo::Popup_Score>();
    ASSERT_EQ(popups.size(), 1u) << "round " << round;
    EXPECT_EQ(eng::FindObjectsOfType<eng::Transform>(true).size(), objects) << "round " << round;
    // Tweens may be fewer than at the baseline but not more, while the object count must match
    // exactly.
    EXPECT_LE(eng::Tweens::TweenCount() + eng::Tweens::SequenceCount(), tweens) << "round " << round;
  }
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

TEST_F(SharkScenes, TeethTheOpenMouthTheHammerAndTheSmile) {
  Open(nautilo::content::kSharkTeethScene);
  ASSERT_NE(ActiveCutScene("Shark_CutScene03"), nullptr);
  Frames(60);
  EXPECT_GT(Shot("shark_mouth_open"), 20);
  nautilo::Shark_Teeth* teeth = RunUntilStep<nautilo::Shark_Teeth>(200);
  ASSERT_NE(teeth, nullptr) << logs().Dump();
  Frames(2);
  nautilo::InteractableObjectController* germs = teeth->teethGame->InteractableController();
  ASSERT_EQ(germs->activeObjects.size(), 15u);
  // The front germ is read again for each tap, as the list shrinks when a germ is chased off and
  // germs may have moved.
  for (int i = 0; i < 3; ++i) TapAt(germs->activeObjects.front()->gameObject());
  Frames(4);
  EXPECT_GT(Shot("shark_teeth"), 20);
  // Every germ chased off by taps where it is, then the smile.
  for (int i = 0; i < 60 && !germs->activeObjects.empty(); ++i) TapAt(germs->activeObjects.front()->gameObject());
  // The loop above stops after 60 taps, so a germ that never leaves fails here instead of hanging
  // the test.
  EXPECT_TRUE(germs->activeObjects.empty());
  // 110 frames, about 3.7 s, for the step to finish and the chain to move on to the film.
  Frames(30 * 3 + 20);
  ASSERT_NE(ActiveCutScene("Shark_CutScene04"), nullptr) << "the smile follows the clean teeth";
  EXPECT_GT(Shot("shark_smile"), 20);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

}  // namespace
