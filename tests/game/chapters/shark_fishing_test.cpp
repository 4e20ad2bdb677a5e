// Shark_Fishing: the 21st tap completes (and retires the tap area), the pull
// lasts 0.5 s past the last tap without restarting under rapid taps, an
// encouragement at most every 2 s; the two cut-scenes' sounds.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/scene/world.h"
#include "game/chapters/shark/shark_cut_scene01.h"
#include "game/chapters/shark/shark_cut_scene02.h"
#include "game/chapters/shark/shark_fishing.h"
#include "game/presentation/effect_bling.h"
#include "game/presentation/swf_simple_animation.h"
#include "game/presentation/swf_simple_animator.h"
#include "whale_fixture.h"

namespace whale_test {
namespace {

using nautilo::Shark_Fishing;

// Builds one Shark_Fishing step out of plain objects, taps the fisherman through the app's input,
// and reads the outcome from the animator, the bubble clip, the touch count and the recorded
// `played` sounds. The fixture wires the step while its root is inactive, activates it and runs
// one frame, so its tests begin in the tutorial with "idle" showing. Checks on timing count engine
// frames, thirty to a second, and a tap uses up some of them itself. The cut-scene test at the end
// needs none of this and works on the bare WhaleTest.
constexpr eng::Vec2 kFisher{0, 0};

// Four seconds at one clip frame per engine frame.
std::shared_ptr<eng::ClipAsset> LongClip() {
  auto clip = std::make_shared<eng::ClipAsset>();
  clip->frameRate = 30;
  clip->frameCount = 120;
  // Both arrays are sized to frameCount and have to change together with it.
  clip->frames.resize(120);
  clip->frameBounds.resize(120);
  return clip;
}

// Gives the object its own LongClip. The callers here pass true for `loop`, so neither the pull
// nor the bubbles can run out during a test.
eng::VectorClipController* ClipObject(const char* name, eng::Transform* parent, bool loop) {
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  go->AddComponent<eng::VectorClip>()->set_clip(LongClip());
  auto* controller = go->AddComponent<eng::VectorClipController>();
  controller->set_loopMode(loop ? eng::ClipLoopMode::Loop : eng::ClipLoopMode::Once);
  return controller;
}

class SharkFishingTest : public WhaleTest {
protected:
  SharkFishingTest() {
    AddAudio({"narr_shark_pullfishingline", "narr_shark_pull1", "narr_shark_pull2", "narr_shark_pull3"});
    eng::GameObject* root = eng::GameObject::Create("Shark_Fishing");
    // Kept inactive until the references below are set; Activate comes last.
    root->SetActive(false);
    step = root->AddComponent<Shark_Fishing>();
    eng::GameObject* fisher = eng::GameObject::Create("Tamlo", &root->transform());
    fisher->transform().set_position(eng::Vec3(kFisher, 0));
    for (const char* name : {"idle", "pull"}) {
      eng::VectorClipController* clip = ClipObject(name, &fisher->transform(), true);
      clip->gameObject().AddComponent<nautilo::SwfSimpleAnimation>()->animName = name;
      // "idle" alone starts active, which is the state the pull test expects before its first tap.
      clip->gameObject().SetActive(std::string(name) == "idle");
    }
    step->tamlo = fisher->AddComponent<nautilo::SwfSimpleAnimator>();
    // Tap aims at kFisher, where this object stands, so its 2 by 3 box takes the press. Move one
    // and the other must follow.
    fisher->AddComponent<eng::BoxCollider2D>(eng::Vec2{2, 3});
    step->clickInput = fisher->AddComponent<nautilo::UserInput>();
    step->bubbleSwfClipCtrl = ClipObject("Bubbles", &root->transform(), true);
    step->bubbleSwfClipCtrl->gameObject().SetActive(false);
    step->tutorial = eng::GameObject::Create("Tutorial", &root->transform());
    step->complete = [this] { ++completes; };
    step->Activate();
    Frames(1);
  }

  void Tap(int times = 1) {
    for (int i = 0; i < times; ++i) app().TapWorld(kFisher);
  }
  std::string Anim() const {
    const nautilo::SwfSimpleAnimation* a = step->tamlo->curAnim();
    // With no current animation the result is empty, so a comparison with "idle" or "pull" fails
    // instead of reading through null.
    return a ? a->animName : "";
  }
  eng::VectorClipController& Bubbles() const { return *step->bubbleSwfClipCtrl; }
  int Encouragements() { return played["narr_shark_pull1"] + played["narr_shark_pull2"] + played["narr_shark_pull3"]; }

  Shark_Fishing* step = nullptr;
  int completes = 0;
};

TEST_F(SharkFishingTest, TheTwentyFirstTapCompletesAndRetiresTheTapArea) {
  EXPECT_EQ(played["narr_shark_pullfishingline"], 1);
  EXPECT_TRUE(step->tutorial->activeSelf());
  Tap();
  EXPECT_FALSE(step->tutorial->activeSelf()) << "the first tap ends the tutorial";
  EXPECT_FALSE(eng::FindObjectsOfType<nautilo::Effect_Bling>().empty()) << "every tap sparkles";
  // One tap came before, so 1 + (20 - 1) makes 20: the count reaches the constant without
  // completing, and the tap that goes past it ends the step.
  Tap(Shark_Fishing::TAMLO_SUCCESS_TOUCH_COUNT - 1);
  EXPECT_EQ(step->currentTouchCount, 20);
  EXPECT_EQ(completes, 0) << "twenty taps are not enough";
  Tap();
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(step->clickInput->enabled());
  Tap(3);
  EXPECT_EQ(step->currentTouchCount, 21) << "no tap counts past the end";
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

TEST_F(SharkFishingTest, ThePullLastsHalfASecondPastTheLastTapAndRapidTapsNeverRestartIt) {
  EXPECT_EQ(Anim(), "idle");
  EXPECT_FALSE(Bubbles().gameObject().activeSelf());
  Tap();
  EXPECT_EQ(Anim(), "pull");
  EXPECT_TRUE(Bubbles().gameObject().activeSelf());
  EXPECT_TRUE(Bubbles().isPlaying());
  // A tap every 0.3 s for 1.5 s: the pull and its bubbles run on.
  for (int i = 0; i < 5; ++i) {
    // Seven frames and the tap's own two give the nine frames of 0.3 s.
    Frames(7);
    Tap();
  }
  EXPECT_EQ(Anim(), "pull");
  // Five rounds of nine frames bring the clip to about frame 45. A restart by the last tap would
  // leave it near 0, and at 120 frames it has not looped yet.
  EXPECT_GT(Bubbles().currentFrame(), 40) << "the bubbles were restarted by a rapid tap";
  Frames(12);  // 0.43 s after the last press
  EXPECT_EQ(Anim(), "pull");
  // The twelve frames above and one of the tap make 13, or 0.43 s; three more make 16, or 0.53 s,
  // just past the half second.
  Frames(3);
  EXPECT_EQ(Anim(), "idle");
  EXPECT_FALSE(Bubbles().gameObject().activeSelf());
  EXPECT_EQ(Bubbles().currentFrame(), 0);
  // Back at "idle", a tap starts the bubbles from their first frame.
  Tap();
  EXPECT_EQ(Anim(), "pull");
  EXPECT_TRUE(Bubbles().isPlaying());
  EXPECT_LE(Bubbles().currentFrame(), 2);
}

TEST_F(SharkFishingTest, AnEncouragementAtMostEveryTwoSeconds) {
  Tap();
  EXPECT_EQ(Encouragements(), 1);
  // Taps over the next 1.9 s: no second one.
  for (int i = 0; i < 9; ++i) {
    // With the tap's two frames a round takes six, so nine rounds last 54 frames, or 1.8 s, on top
    // of the first tap.
    Frames(4);
    Tap();
  }
  EXPECT_EQ(Encouragements(), 1);
  Frames(6);  // 2.1 s after the first
  Tap();
  EXPECT_EQ(Encouragements(), 2);
  // Without taps no encouragement comes, however long the gap.
  Frames(150);
  EXPECT_EQ(Encouragements(), 2);
  // The twelfth tap of this test, well short of the 21 that would end the step.
  Tap();
  EXPECT_EQ(Encouragements(), 3);
}

TEST_F(WhaleTest, TheSharkCutScenesPlayTheMusicAndTheirSoundsOnTheirFirstFrameAndFrameEvent) {
  AddAudio({"bgm_shark", "cutscene_1", "cutscene_2"});
  auto* first = eng::GameObject::Create("CutScene01")->AddComponent<nautilo::Shark_CutScene01>();
  eng::GameObject::Create("CutScene02")->AddComponent<nautilo::Shark_CutScene02>();
  EXPECT_EQ(played["bgm_shark"], 0) << "nothing before the first frame";
  Frames(1);
  EXPECT_EQ(played["bgm_shark"], 1);
  EXPECT_EQ(played["cutscene_1"], 0) << "the first cut-scene's sound waits for its frame event";
  EXPECT_EQ(played["cutscene_2"], 1);
  // Called by hand, as the clip's frame event would call it.
  first->PlaySceneSounds();
  EXPECT_EQ(played["cutscene_1"], 1);
}

}  // namespace
}  // namespace whale_test
