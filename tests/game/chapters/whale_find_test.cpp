// Whale_Find: the tap on which each whale comes out, either order, the one
// completion 3.5 s after the second whale, sounds and sparkles per tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/core/time.h"
#include "eng/scene/world.h"
#include "game/chapters/whale/whale_find.h"
#include "game/presentation/effect_bling.h"
#include "game/presentation/effect_twinkle.h"
#include "whale_fixture.h"

namespace whale_test {
namespace {

using nautilo::UserInput;
using nautilo::Whale_Find;

// The places lie 6 apart and their boxes are 2 wide, so a tap at one centre cannot reach the
// other.
constexpr eng::Vec2 kMomPlace{-3, 0};
constexpr eng::Vec2 kBabyPlace{3, 0};

// Holds a Whale_Find with two tappable places and two plain objects as the whales. Tests tap
// through the app's pointer input, so the hit on the collider is covered along with the counting,
// and then read which whale is active. The time of the completion is kept to measure the delay.
class WhaleFindTest : public WhaleTest {
protected:
  WhaleFindTest() {
    AddAudio({"bgm_whale", "narr_findthewhale", "wave", "appear", "haha"});
    eng::GameObject* root = eng::GameObject::Create("Whale_Find");
    // Bindings are set while the root is inactive; switching it on afterwards starts the step with
    // all of them in place.
    root->SetActive(false);
    step = root->AddComponent<Whale_Find>();
    auto place = [&](const char* name, eng::Vec2 at) {
      eng::GameObject* go = eng::GameObject::Create(name, &root->transform());
      go->transform().set_position(eng::Vec3(at, 0));
      go->AddComponent<eng::BoxCollider2D>(eng::Vec2{2, 2});
      return go->AddComponent<UserInput>();
    };
    step->momWhaleInput = place("MomPlace", kMomPlace);
    step->babyWhaleInput = place("BabyPlace", kBabyPlace);
    step->momWhale = eng::GameObject::Create("MomWhale", &root->transform());
    step->babyWhale = eng::GameObject::Create("BabyWhale", &root->transform());
    step->complete = [this] {
      ++completes;
      completedAt = eng::Time::time();
    };
    root->SetActive(true);
    Frames(1);
  }

  void Tap(eng::Vec2 at, int times) {
    for (int i = 0; i < times; ++i) app().TapWorld(at);
  }
  bool MomOut() const { return step->momWhale->activeSelf(); }
  bool BabyOut() const { return step->babyWhale->activeSelf(); }

  Whale_Find* step = nullptr;
  int completes = 0;
  float completedAt = -1;
};

TEST_F(WhaleFindTest, BothWhalesHideAndTheChapterMusicAndNarrationStart) {
  // The fixture creates both whales active and never hides them, so it is the step's start that
  // does.
  EXPECT_FALSE(MomOut());
  EXPECT_FALSE(BabyOut());
  EXPECT_EQ(played["bgm_whale"], 1);
  EXPECT_EQ(played["narr_findthewhale"], 1);
}

// Unset one by one, each binding joins the list the scene refuses to start on.
TEST_F(WhaleFindTest, ItNamesEveryBindingItLacks) {
  ExpectEachBindingNamed(*step, {
                                    {"momWhaleInput", [&] { step->momWhaleInput = {}; }},
                                    {"babyWhaleInput", [&] { step->babyWhaleInput = {}; }},
                                    {"momWhale", [&] { step->momWhale = {}; }},
                                    {"babyWhale", [&] { step->babyWhale = {}; }},
                                });
}

TEST_F(WhaleFindTest, TheNineteenthTapOnTheMotherOnlySparklesTheTwentiethShowsHer) {
  // One tap short of the 20 needed: the taps are counted and heard, but she must not appear yet.
  Tap(kMomPlace, Whale_Find::MOM_SUCCESS_TOUCH_COUNT - 1);
  EXPECT_FALSE(MomOut());
  EXPECT_EQ(step->momTouchCount, 19);
  EXPECT_EQ(played["wave"], 19);
  EXPECT_EQ(played["appear"], 0);
  EXPECT_FALSE(eng::FindObjectsOfType<nautilo::Effect_Bling>().empty());  // every tap sparkles
  Tap(kMomPlace, 1);
  EXPECT_TRUE(MomOut());
  EXPECT_EQ(played["appear"], 1);
  EXPECT_FALSE(step->momWhaleInput->gameObject().activeSelf());
  // Her place is gone: more taps there count nothing and make no sound.
  Tap(kMomPlace, 3);
  EXPECT_EQ(step->momTouchCount, 20);
  EXPECT_EQ(played["wave"], 20);
  EXPECT_FALSE(BabyOut());
  // 150 frames are 5 s, well past the 3.5 s delay, so a completion triggered by one whale alone
  // would have shown.
  Frames(150);
  EXPECT_EQ(completes, 0);  // the baby is still hidden
}

TEST_F(WhaleFindTest, TheBabyComesOutOnTheFifteenthTapOnItsPlace) {
  Tap(kBabyPlace, Whale_Find::BABY_SUCCESS_TOUCH_COUNT - 1);
  EXPECT_FALSE(BabyOut());
  Tap(kBabyPlace, 1);
  EXPECT_TRUE(BabyOut());
  EXPECT_FALSE(MomOut());
  EXPECT_EQ(step->momTouchCount, 0);  // taps on one place never count for the other
}

class WhaleFindOrderTest : public WhaleFindTest, public ::testing::WithParamInterface<bool> {};

// Brings out the first whale fully, takes the second to one tap short, then times everything from
// that last tap. With the mother first that is 20 taps, 14 and 1; with the baby first 15, 19 and
// 1.
TEST_P(WhaleFindOrderTest, CompletesOnce3_5SecondsAfterTheSecondWhaleInEitherOrder) {
  const bool momFirst = GetParam();
  Tap(momFirst ? kMomPlace : kBabyPlace, momFirst ? 20 : 15);
  Tap(momFirst ? kBabyPlace : kMomPlace, momFirst ? 14 : 19);
  EXPECT_EQ(played["haha"], 0);
  Tap(momFirst ? kBabyPlace : kMomPlace, 1);  // press frame, then release frame
  // The whale comes out on the press, and the tap has since run its release frame too, so one
  // frame is taken off the clock.
  const float secondOut = eng::Time::time() - kFrame;
  EXPECT_TRUE(MomOut());
  EXPECT_TRUE(BabyOut());
  EXPECT_EQ(played["haha"], 1);
  EXPECT_FALSE(eng::FindObjectsOfType<nautilo::Effect_Twinkle>().empty());
  Frames(100);  // 3.33 s after
  EXPECT_EQ(completes, 0);
  // Ten more frames bring the wait to about 3.7 s, just beyond the 3.5 s delay.
  Frames(10);
  EXPECT_EQ(completes, 1);
  // The completion can only fall on a frame, so the tolerance is one and a half frames, 0.05 s.
  EXPECT_NEAR(completedAt - secondOut, Whale_Find::COMPLETE_DELAY, 1.5f * kFrame);
  // Another 4 s, longer than the delay itself, would reveal a second completion still pending.
  Frames(120);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

INSTANTIATE_TEST_SUITE_P(Order, WhaleFindOrderTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "MotherFirst" : "BabyFirst"; });

}  // namespace
}  // namespace whale_test
