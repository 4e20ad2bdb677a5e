// Fish_Find1 and HiddenFish: the first tap wriggles and peeks the fish (taps
// refused meanwhile), the second sends it fading to the gathering point and
// counts it; six different looks; all six found: the celebration once, then
// the bubble transition, whose end event completes the step once even when
// it fires again. Fish_CutScene01's two sounds.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "eng/anim/clip_asset.h"
#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/scene/templates.h"
#include "eng/scene/world.h"
#include "game/chapters/fish/fish_cut_scene01.h"
#include "game/chapters/fish/fish_find1.h"
#include "game/chapters/fish/hidden_fish.h"
#include "game/presentation/effect_bling.h"
#include "game/presentation/score_text_ui.h"
#include "whale_fixture.h"

namespace whale_test {
namespace {

using nautilo::Fish_Find1;
using nautilo::HiddenFish;

constexpr const char* kFish = "Test/HiddenFish";
constexpr eng::Vec3 kDest{6, 3.5f, 0};

// A clip of `frames` empty frames.
std::shared_ptr<eng::ClipAsset> EmptyClip(const std::string& name, int frames = 1) {
  // The frames and their bounds are both sized to the frame count, so each frame index is valid in
  // either list. At 30 frames a second, 6 frames last 0.2 s.
  auto clip = std::make_shared<eng::ClipAsset>();
  clip->name = name;
  clip->frameRate = 30;
  clip->frameCount = frames;
  clip->frames.resize(static_cast<size_t>(frames));
  clip->frameBounds.resize(static_cast<size_t>(frames));
  return clip;
}

// Spreads the spots from x -6 to x 6 in steps of 2.4. That is twice the 1.2 width of a fish's box,
// so even a tilted neighbour is not under the same tap.
eng::Vec2 SpotAt(int i) { return {-6.0f + 2.4f * static_cast<float>(i), -2.5f}; }

class FishFind1Test : public WhaleTest {
protected:
  FishFind1Test() {
    AddAudio({"swimming", "fish_zuri_find", "fish", "fishup", "finish01", "fish_zuri_finish", "bubble"});
    eng::Templates::Register(kFish, [](eng::GameObject& root) {
      root.AddComponent<eng::BoxCollider2D>(eng::Vec2{1.2f, 1.2f});
      root.AddComponent<nautilo::UserInput>();
      root.AddComponent<HiddenFish>();
      eng::GameObject::Create("look", &root.transform())->AddComponent<eng::VectorClip>();
    });

    // The step is held inactive while its references are set; switching the root on at the end,
    // plus one frame, lets it hide the fish before a test begins.
    eng::GameObject* root = eng::GameObject::Create("Fish_Find1");
    root->SetActive(false);
    step = root->AddComponent<Fish_Find1>();
    for (int i = 0; i < Fish_Find1::IFISH_COUNT; ++i) {
      eng::GameObject* spot = eng::GameObject::Create("Spot", &root->transform());
      spot->transform().set_position(eng::Vec3(SpotAt(i), 0));
      step->fishGenTransforms.emplace_back(&spot->transform());
    }
    eng::GameObject* dest = eng::GameObject::Create("Dest", &root->transform());
    dest->transform().set_position(kDest);
    step->fishFishDestTransform = &dest->transform();
    step->fishPrefab = eng::Templates::Prototype(kFish)->GetComponent<HiddenFish>();
    // Seven looks for six fish: the step must choose, and still not repeat one.
    for (int i = 0; i < 7; ++i) step->fishClipAssets.push_back(EmptyClip("fish" + std::to_string(i)));
    step->scoreTextUI = eng::GameObject::Create("Score", &root->transform())->AddComponent<nautilo::ScoreTextUI>();
    step->endCharaterEffect = eng::GameObject::Create("Companion", &root->transform());

    // The bubble transition: a looping clip whose every wrap is an end event.
    eng::GameObject* change = eng::GameObject::Create("Bubbles", &root->transform());
    change->AddComponent<eng::VectorClip>()->set_clip(EmptyClip("bubbles", 6));
    transition = change->AddComponent<eng::VectorClipController>();
    transition->autoPlay = true;
    transition->set_loopMode(eng::ClipLoopMode::Loop);
    // Calls GameEnd on each wrap of the loop, so the step gets the end event again and again and
    // has to ignore the repeats itself. endEvents proves that repeats really came.
    transition->rewound.Add([this](eng::VectorClipController&) {
      ++endEvents;
      step->GameEnd();
    });
    step->sceneChangeEffect = change;
    step->complete = [this] { ++completes; };
    root->SetActive(true);
    Frames(1);
  }
  ~FishFind1Test() override { eng::Templates::Unregister(kFish); }

  HiddenFish* FishAt(int i) const { return step->fishs[static_cast<size_t>(i)].get(); }
  // Taps the spot, not the fish's present position. This works for the second tap as long as the
  // peeked fish still covers its spot.
  void TapFish(int i) { app().TapWorld(SpotAt(i)); }
  // Finds the fish one after another. The 0.6 s between the two taps outlasts the wriggle and
  // peek, during which a tap would be refused.
  void FindAll() {
    for (int i = 0; i < Fish_Find1::IFISH_COUNT; ++i) {
      TapFish(i);
      Seconds(0.6f);
      TapFish(i);
    }
  }
  // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when a product such as
  // 0.2 * 30 lands just under a whole number.
  void Seconds(float s) { Frames(static_cast<int>(s * 30 + 0.5f)); }

  Fish_Find1* step = nullptr;
  eng::VectorClipController* transition = nullptr;
  int completes = 0;
  int endEvents = 0;
};

TEST_F(FishFind1Test, SixFishHideWithSixDifferentLooksTiltedWithinNinetyDegrees) {
  ASSERT_EQ(step->fishs.size(), 6u);
  std::set<const eng::ClipAsset*> looks;
  for (int i = 0; i < 6; ++i) {
    HiddenFish* fish = FishAt(i);
    looks.insert(fish->swfClip->clip().get());
    EXPECT_EQ(fish->transform().parent(), step->fishGenTransforms[static_cast<size_t>(i)].get());
    EXPECT_EQ(fish->transform().localPosition(), eng::Vec3(0, 0, 0));
    // Euler angles read back between 0 and 360, so a tilt of -30 appears as 330. The range from
    // -90 to 90 therefore shows up as two bands, with a little slack for rounding.
    const float tilt = fish->transform().eulerAngles().z;
    EXPECT_TRUE(tilt <= 90.001f || tilt >= 269.999f) << tilt;
    EXPECT_EQ(fish->destPos, kDest);
    EXPECT_EQ(fish->iTouchMaxCount, Fish_Find1::IFISH_MAX_TOUCH_COUNT);
  }
  EXPECT_EQ(looks.size(), 6u);
  EXPECT_EQ(played["swimming"], 1);
  EXPECT_EQ(played["fish_zuri_find"], 1);
  // The fixture never hides these two, so it is the step that must switch them off when it starts.
  EXPECT_FALSE(step->sceneChangeEffect->activeSelf());
  EXPECT_FALSE(step->endCharaterEffect->activeSelf());
}

TEST_F(FishFind1Test, FirstTapWrigglesAndPeeksSecondTapSendsTheFishFadingToTheGatheringPoint) {
  HiddenFish* fish = FishAt(2);
  const eng::Vec3 hidden = fish->transform().position();
  const eng::Quat tilt = fish->transform().rotation();
  TapFish(2);
  EXPECT_EQ(played["fish"], 1);
  EXPECT_EQ(fish->iTouchCurCount, 1);
  EXPECT_FALSE(fish->bCanTouch);
  EXPECT_FALSE(eng::FindObjectsOfType<nautilo::Effect_Bling>().empty());
  Frames(2);
  EXPECT_FALSE(fish->transform().rotation() == tilt) << "the fish wriggles";
  // A quick second tap during the wriggle and one during the peek count nothing.
  TapFish(2);
  Frames(4);
  TapFish(2);
  EXPECT_EQ(fish->iTouchCurCount, 1);
  EXPECT_EQ(played["fishup"], 0);
  Seconds(0.5f);
  EXPECT_TRUE(fish->bCanTouch);
  const eng::Vec3 peeked = fish->transform().position();
  EXPECT_NEAR((peeked - hidden).Length(), HiddenFish::PEEK_DISTANCE, 1e-3f);
  // The remaining distance shrinks by the full peek distance, which is only possible if the fish
  // moved straight towards the gathering point.
  EXPECT_NEAR((kDest - peeked).Length(), (kDest - hidden).Length() - HiddenFish::PEEK_DISTANCE, 1e-3f);
  EXPECT_EQ(step->iCurScore, 0);

  // The score rises at the tap itself, before the fish has swum anywhere.
  app().TapWorld({peeked.x, peeked.y});
  EXPECT_EQ(played["fishup"], 1);
  EXPECT_EQ(played["fish"], 1);
  EXPECT_EQ(step->iCurScore, 1);
  EXPECT_EQ(step->scoreTextUI->score(), 1);
  // It faces the gathering point (up and to the right): mirrored, its back
  // axis pointing at the point.
  EXPECT_EQ(fish->transform().localScale().x, -1);
  const eng::Vec3 toDest = (kDest - peeked).Normalized();
  EXPECT_NEAR(fish->transform().right().x, toDest.x, 1e-3f);
  EXPECT_NEAR(fish->transform().right().y, toDest.y, 1e-3f);
  // The times grow with the distance. Spot 2 lies at (-1.2, -2.5), about 9.4 units from the
  // gathering point before the peek, so the fade is checked after roughly 1 s and the arrival
  // after roughly 2 s.
  const float d = (kDest - peeked).Length();
  Seconds(d * 0.1f + 0.1f);
  EXPECT_NEAR(fish->swfClip->alpha(), 0, 1e-3f);
  Seconds(d * 0.1f);
  EXPECT_NEAR((fish->transform().position() - kDest).Length(), 0, 1e-3f);
  // Tries both the empty spot and the place where the faded fish now is.
  TapFish(2);
  app().TapWorld({kDest.x, kDest.y});
  EXPECT_EQ(step->iCurScore, 1) << "a fish that swam off takes no more taps";
  EXPECT_EQ(completes, 0);
}

TEST_F(FishFind1Test, AllSixFoundCelebrateOnceThenTheTransitionEndCompletesOnceThoughItFiresAgain) {
  // If this early call were accepted, completes would already be 1 at the check for 0 further
  // down.
  step->GameEnd();  // an end event before the game is over skips nothing
  FindAll();
  EXPECT_EQ(step->iCurScore, 6);
  EXPECT_EQ(step->scoreTextUI->score(), 6);
  EXPECT_EQ(played["fishup"], 6);
  // Each delay is checked 0.1 s before and 0.1 s after it ends. The second wait is shortened by
  // 0.2 s because the celebration is by then already 0.1 s old.
  Seconds(Fish_Find1::FINISH_DELAY - 0.1f);
  EXPECT_FALSE(step->endCharaterEffect->activeSelf());
  Seconds(0.2f);
  EXPECT_TRUE(step->endCharaterEffect->activeSelf());
  EXPECT_EQ(played["finish01"], 1);
  EXPECT_EQ(played["fish_zuri_finish"], 1);
  EXPECT_FALSE(step->sceneChangeEffect->activeSelf());
  Seconds(Fish_Find1::CHANGE_EFFECT_DELAY - 0.2f);
  EXPECT_FALSE(step->sceneChangeEffect->activeSelf());
  EXPECT_EQ(completes, 0);
  Seconds(0.2f);
  EXPECT_TRUE(step->sceneChangeEffect->activeSelf());
  EXPECT_EQ(played["bubble"], 1);
  Seconds(1.0f);  // the looping transition wraps five times
  // At least two end events must have arrived, or the single completion would prove nothing about
  // repeats.
  EXPECT_GE(endEvents, 2);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(step->endCharaterEffect->activeSelf());
  EXPECT_EQ(played["finish01"], 1);
  EXPECT_EQ(played["bubble"], 1);
}

class FishCutScene01Test : public WhaleTest {};

TEST_F(FishCutScene01Test, StartsTheChapterMusicAndTheScenesNarration) {
  AddAudio({"bgm_fish", "cutscene_1"});
  // The component needs no wiring: being added and given one frame is enough for both sounds to
  // start, each once.
  eng::GameObject::Create("CutScene")->AddComponent<nautilo::Fish_CutScene01>();
  Frames(1);
  EXPECT_EQ(played["bgm_fish"], 1);
  EXPECT_EQ(played["cutscene_1"], 1);
}

}  // namespace
}  // namespace whale_test
