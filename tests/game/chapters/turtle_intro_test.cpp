// Turtle_Intro: the tap on which each turtle comes out, what a tap on a
// closed and on an open turtle does, the three call sounds and when they
// stop, the one completion 5.5 s after the last turtle; the first
// cut-scene's sounds.
#include <gtest/gtest.h>

#include <algorithm>

#include "eng/scene/world.h"
#include "game/chapters/turtle/turtle_intro.h"
#include "game/input/user_input.h"
#include "game/presentation/effect_bling.h"
#include "game/presentation/effect_twinkle.h"
#include "turtle_fixture.h"

namespace turtle_test {
namespace {

using nautilo::Turtle_Intro;
using nautilo::UserInput;

// Opens three turtles by tapping and times what follows on the game clock. The fixture stands the
// turtles side by side, hands their inputs and animators to a Turtle_Intro and activates it, so a
// test starts one frame into the step with the first calls already sounded. Tests tap by position
// and read the result from the counted sounds, the step's flags, the effects in the scene and the
// time stamped by the completion callback. Delays are checked by stopping shortly before and
// shortly after them.
constexpr eng::Vec2 kGrandfa{-5, 0};
constexpr eng::Vec2 kGrandma{0, 0};
constexpr eng::Vec2 kBaby{5, 0};

class TurtleIntroTest : public TurtleTest {
protected:
  TurtleIntroTest() {
    AddAudio({"turtle_find", "turtle_idle", "peeltouch", "appear", "turtle_hello00", "turtle_hello01", "turtle_hello02",
              "bgm_turtle", "cutscene_1"});
    root = eng::GameObject::Create("Turtle_Intro");
    root->SetActive(false);
    step = root->AddComponent<Turtle_Intro>();
    // The handles come in by reference, so the lambda fills the step's own fields. The body
    // carries the input and the shell below it the animator, which is why tests find the body as
    // the animator's parent.
    auto turtle = [&](const char* name, eng::Vec2 at, eng::Handle<UserInput>& input,
                      eng::Handle<nautilo::SwfSimpleAnimator>& anim) {
      eng::GameObject* body = eng::GameObject::Create(name, &root->transform());
      body->transform().set_position(eng::Vec3(at, 0));
      // 3 wide and 5 apart, so a tap at one centre cannot touch a neighbour.
      body->AddComponent<eng::BoxCollider2D>(eng::Vec2{3, 3});
      input = body->AddComponent<UserInput>();
      eng::GameObject* shell = eng::GameObject::Create("Anim", &body->transform());
      anim = Animator(*shell, {"idle", "open"});
    };
    turtle("Grandfa", kGrandfa, step->gradfaTurtleUserInput, step->grandfaTurtleSwfAnim);
    turtle("Grandma", kGrandma, step->gradmaTurtleUserInput, step->grandmaTurtleSwfAnim);
    turtle("Baby", kBaby, step->babyTurtleUserInput, step->babyTurtleSwfAnim);
    step->complete = [this] {
      ++completes;
      completedAt = eng::Time::time();
    };
    step->Activate();
    Frames(1);
  }

  void Tap(eng::Vec2 at, int times) {
    for (int i = 0; i < times; ++i) app().TapWorld(at);
  }
  void OpenAll() {
    Tap(kGrandfa, Turtle_Intro::IGRANDFA_TURTLE_TOUCH_MAX_COUNT);
    Tap(kGrandma, Turtle_Intro::IGRANDMA_TURTLE_TOUCH_MAX_COUNT);
    Tap(kBaby, Turtle_Intro::IBABY_TURTLE_TOUCH_MAX_COUNT);
  }

  eng::GameObject* root = nullptr;
  Turtle_Intro* step = nullptr;
  int completes = 0;
  float completedAt = -1;
};

TEST_F(TurtleIntroTest, EachTurtleOpensOnItsOwnTapCountAndStaysQuietAfter) {
  struct Case {
    eng::Vec2 at;
    // Written as plain numbers and not taken from the step's constants, so changing a constant
    // makes this test fail.
    int taps;
    nautilo::SwfSimpleAnimator* anim;
    const bool* open;
    const char* hello;
  };
  const Case cases[] = {
      {kGrandfa, 7, step->grandfaTurtleSwfAnim.get(), &step->bGrandfaTurtleOpen, "turtle_hello00"},
      {kGrandma, 7, step->grandmaTurtleSwfAnim.get(), &step->bGrandmaTurtleOpen, "turtle_hello01"},
      {kBaby, 5, step->babyTurtleSwfAnim.get(), &step->bBabyTurtleOpen, "turtle_hello02"},
  };
  int peels = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hello);
    const int appears = played["appear"];
    Tap(c.at, c.taps - 1);
    // The sound count runs on across the turtles: 6 and 7 for the first, 13 and 14 for the second,
    // 18 and 19 for the third.
    peels += c.taps - 1;
    EXPECT_FALSE(*c.open) << "one tap short only shakes";
    EXPECT_EQ(played["peeltouch"], peels);
    EXPECT_EQ(played["appear"], appears);
    EXPECT_STRNE(Current(*c.anim), "open");
    Tap(c.at, 1);
    ++peels;
    EXPECT_TRUE(*c.open);
    EXPECT_EQ(played["appear"], appears + 1);
    EXPECT_STREQ(Current(*c.anim), "open");
    EXPECT_EQ(played[c.hello], 0) << "hello comes a second later";
    Seconds(1.1f);
    EXPECT_EQ(played[c.hello], 1);

    // Out of its shell: taps make no sound and no sparkle.
    for (auto* bling : eng::FindObjectsOfType<nautilo::Effect_Bling>())
      eng::World::Current().DestroyNow(&bling->gameObject());
    // The sparkles of the closed taps were destroyed just above, so one found after these taps
    // could only come from them.
    Tap(c.at, 3);
    EXPECT_EQ(played["peeltouch"], peels);
    EXPECT_EQ(played["appear"], appears + 1);
    EXPECT_TRUE(eng::FindObjectsOfType<nautilo::Effect_Bling>().empty());
  }
  // Every closed tap sparkled once (counted by the sound, the effect shows with it).
  EXPECT_EQ(peels, 7 + 7 + 5);
}

TEST_F(TurtleIntroTest, AClosedTapSparklesAndShakesTheShellBackToRest) {
  eng::Transform& shell = step->grandfaTurtleSwfAnim->transform();
  Tap(kGrandfa, 1);
  EXPECT_EQ(eng::FindObjectsOfType<nautilo::Effect_Bling>().size(), 1u);
  app().PressWorld(kGrandfa);
  Frames(1);
  app().ReleaseWorld(kGrandfa);  // the second shake starts while the first runs
  Frames(2);
  EXPECT_NE(shell.localEulerAngles().z, 0) << "shaking";
  Seconds(0.3f);
  // A second shake that took the tilted angle of the first as its rest would end away from zero.
  EXPECT_NEAR(shell.localEulerAngles().z, 0, 1e-3f);
}

TEST_F(TurtleIntroTest, TheOpenTurtlesBodyPulsesToOnePointOhThree) {
  Tap(kBaby, 5);
  eng::Transform& body = *step->babyTurtleSwfAnim->transform().parent();
  Seconds(1.0f);
  float biggest = 0;
  for (int i = 0; i < 45; ++i) {
    Frames(1);
    biggest = std::max(biggest, body.localScale().x);
  }
  EXPECT_NEAR(biggest, 1.03f, 2e-3f);
  Seconds(1.0f);
  EXPECT_LT(body.localScale().x, 1.03f) << "and back (yoyo)";
}

TEST_F(TurtleIntroTest, ThreeCallsAtOnceThenEachOnItsOwnBeatUntilItsTurtleOpens) {
  EXPECT_EQ(played["turtle_idle"], 3) << "the three calls start together";
  EXPECT_EQ(played["turtle_find"], 1);
  // Only the baby's call left: every 2.5 to 3.5 s.
  Tap(kGrandfa, 7);
  Tap(kGrandma, 7);
  const std::vector<float> at = SoundTimes("turtle_idle", 30 * 20);
  // 20 s with gaps of up to 3.5 s hold at least five calls (20 / 3.5 = 5.7).
  ASSERT_GE(at.size(), 5u);
  for (size_t i = 1; i < at.size(); ++i) {
    // Sounds are stamped after the frame they fall in, so a gap can read slightly off its true
    // length.
    EXPECT_GE(at[i] - at[i - 1], 2.5f - kFrame);
    EXPECT_LE(at[i] - at[i - 1], 3.5f + 2 * kFrame);
  }
  Tap(kBaby, 5);
  EXPECT_TRUE(SoundTimes("turtle_idle", 30 * 5).empty()) << "all out: no more calls";
}

TEST_F(TurtleIntroTest, TheGrandparentsCallsKeepToTheirRanges) {
  // The baby out: two calls left, 1.5 to 4.5 s and 2 to 4 s apart, so in
  // 60 s between 2 x 60/4.5 and 2 x 60/1.5 of them.
  Tap(kBaby, 5);
  const size_t n = SoundTimes("turtle_idle", 30 * 60).size();
  // The two callers are bounded by their own ranges: 13.3 + 15 - 2 gives at least 27 calls, 40 +
  // 30 + 2 at most 72. The 2 allows for the part gaps at the ends.
  EXPECT_GE(n, 60 / 4.5 + 60 / 4.0 - 2);
  EXPECT_LE(n, 60 / 1.5 + 60 / 2.0 + 2);
}

TEST_F(TurtleIntroTest, DeactivatedTheCallsStop) {
  step->DeActivate();
  // 6 s is longer than the longest gap, 4.5 s, so a call still running would be heard.
  EXPECT_TRUE(SoundTimes("turtle_idle", 30 * 6).empty());
}

TEST_F(TurtleIntroTest, AllOutTwinkleAfterTwoAndAHalfSecondsCompleteThreeSecondsLaterOnce) {
  OpenAll();
  const float lastOpen = eng::Time::time();
  EXPECT_TRUE(step->bCanNextGame);
  Seconds(2.4f);
  EXPECT_TRUE(eng::FindObjectsOfType<nautilo::Effect_Twinkle>().empty());
  Seconds(0.2f);
  EXPECT_EQ(eng::FindObjectsOfType<nautilo::Effect_Twinkle>().size(), 1u);
  EXPECT_EQ(completes, 0);
  Tap(kBaby, 4);  // more taps schedule nothing more
  // Together with the 2.6 s before, this passes 5.5 s; the eight frames taken off allow for those
  // the four taps use up.
  Seconds(3.5f - 8 * kFrame);
  EXPECT_EQ(completes, 1);
  EXPECT_NEAR(completedAt - lastOpen, 5.5f, 3 * kFrame);
  // Longer than the whole 5.5 s wait, so a second completion set off by the extra taps would show.
  Seconds(6);
  EXPECT_EQ(completes, 1);
}

TEST_F(TurtleIntroTest, TheFirstCutScenePlaysTheMusicAndItsLine) {
  eng::GameObject::Create("CutScene01")->AddComponent<nautilo::Turtle_CutScene01>();
  Frames(1);
  EXPECT_EQ(played["bgm_turtle"], 1);
  EXPECT_EQ(played["cutscene_1"], 1);
}

}  // namespace
}  // namespace turtle_test
