// BlowfishSharkGame: the per-blowfish idle -> middle -> angry branches, the
// shark's patrol legs, the growl that stops once all three are angry, the
// escape sequence, completion from the screen bubble's end, and no patrol,
// task or sound left once the step is disabled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/anim/vector_clip.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/world.h"
#include "eng/tween/tweens.h"
#include "game/chapters/blowfish/blowfish_shark_game.h"
#include "game/presentation/effect_bling.h"
#include "game/presentation/effect_twinkle.h"
#include "game/presentation/swf_simple_animation.h"
#include "whale_fixture.h"

namespace blowfish_test {
namespace {

using nautilo::BlowfishSharkGame;
using nautilo::FlashObject;

// Plays BlowfishSharkGame in a small scene built in code, with taps sent at world positions and
// time stepped in frames. The fixture wires the step while its root is inactive and then wakes it,
// so a test begins with the opening sounds played and the shark on patrol. Tests tap the fish, let
// seconds pass and read the step's public state, the current clips and the counts in played. They
// call SharkRunawayEnded and ScreenBubbleEnded themselves to carry the escape on. These positions
// both place the tap colliders and aim the taps.
constexpr eng::Vec2 kFishAt[] = {{-3, -2}, {0, -2}, {3, -2}};

class BlowfishSharkTest : public whale_test::WhaleTest {
protected:
  // The root stays inactive until everything is wired, so the step finds its bindings in place
  // when it wakes. The one frame at the end lets it start.
  BlowfishSharkTest() {
    AddAudio({"bubble_loop", "blow_mipo_touch", "narr_shark_0", "narr_shark_1", "sizeup01", "sizeup02", "runshark",
              "laughing"});
    eng::GameObject* root = eng::GameObject::Create("BlowfishSharkGame");
    root->SetActive(false);
    step = root->AddComponent<BlowfishSharkGame>();
    step->tutorial = eng::GameObject::Create("Tutorial", &root->transform());
    step->tutorial->SetActive(false);

    group = eng::GameObject::Create("Blowfishes", &root->transform());
    // The step tells the fish apart by the name of the tapped object, so the Tap names must
    // differ. With centres 3 apart and a radius of 0.8 the circles do not overlap, and a tap
    // reaches one fish only.
    for (int i = 0; i < 3; ++i) {
      FlashObject* fish = Character(group, "Fish" + std::to_string(i), {"idle", "middle", "angry"});
      eng::GameObject* tap = eng::GameObject::Create("Tap" + std::to_string(i), &fish->transform());
      tap->transform().set_position(eng::Vec3(kFishAt[i], 0));
      tap->AddComponent<eng::CircleCollider2D>(0.8f);
      fish->input = tap->AddComponent<nautilo::UserInput>();
      step->blowFishes.emplace_back(fish);
    }
    step->shark = Character(root, "Shark", {"idle", "runaway"});
    sharkBody = &step->shark->transform().GetChild(0)->gameObject();  // "idle"
    sharkBody->transform().set_position({BlowfishSharkGame::PATROL_FAR_X, 2, 0});

    tamlo = eng::GameObject::Create("Tamlo", &root->transform());
    mipa = eng::GameObject::Create("Mipa", &root->transform());
    // The escape test looks 1 s after the runaway clip's end and expects these four moves at their
    // targets, so a longer one here needs a longer wait there.
    step->tamloMove = {&tamlo->transform(), {-8, 0, 0}, 1.0f};
    step->mipaMove = {&mipa->transform(), {8, 0, 0}, 0.5f};
    step->blowFishMove = {&group->transform(), {0, 1, 0}, 1.0f};
    step->blowFishScale = {&group->transform(), {1.5f, 1.5f, 1}, 1.0f};
    first = Drawn(root, "First");
    second = Drawn(root, "Second");
    // Two lists because they fade at different times: first is gone 0.3 s into the escape, second
    // only after the bubble has come.
    step->hideFirst = {first};
    step->hideSecond = {second};
    eng::GameObject* bubble = eng::GameObject::Create("ScreenBubble", &root->transform());
    bubble->AddComponent<eng::VectorClip>();
    step->screenBubble = bubble->AddComponent<eng::VectorClipController>();
    bubble->SetActive(false);

    step->complete = [this] { ++completes; };
    root->SetActive(true);
    Frames(1);
  }
  // The complete callback captures this, so the step has to go before the fixture's own members
  // do.
  ~BlowfishSharkTest() override { eng::World::Current().DestroyNow(&step->gameObject()); }

  // Creates the clips as children in the given order with only the first one active, which is why
  // the shark's child 0 is its idle clip. The animator is added once the clips exist.
  static FlashObject* Character(eng::GameObject* parent, const std::string& name,
                                std::initializer_list<const char*> anims) {
    eng::GameObject* go = eng::GameObject::Create(name, &parent->transform());
    auto* character = go->AddComponent<FlashObject>();
    bool shown = true;
    for (const char* anim : anims) {
      eng::GameObject* a = eng::GameObject::Create(anim, &go->transform());
      a->AddComponent<nautilo::SwfSimpleAnimation>()->animName = anim;
      a->SetActive(shown);
      shown = false;
    }
    character->animator = go->AddComponent<nautilo::SwfSimpleAnimator>();
    return character;
  }
  static eng::GameObject* Drawn(eng::GameObject* parent, const char* name) {
    eng::GameObject* go = eng::GameObject::Create(name, &parent->transform());
    go->AddComponent<eng::SpriteRenderer>();
    return go;
  }

  // Adding 0.5 rounds to the nearest frame, since float error could otherwise cut one off: 0.7 s
  // gives about 21.5, cut to 21 frames.
  void Seconds(float s) { Frames(static_cast<int>(s * 30 + 0.5f)); }
  void TapFish(int i, int times = 1) {
    for (int n = 0; n < times; ++n) app().TapWorld(kFishAt[i]);
  }
  std::string Anim(int i) const { return step->blowFishes[i]->animator->curAnim()->animName; }
  int Growls() { return played["narr_shark_0"] + played["narr_shark_1"]; }
  // Counts the sparkles in the world at this moment, not those ever made, so earlier ones must be
  // gone before a test compares.
  static size_t Blings() { return eng::FindObjectsOfType<nautilo::Effect_Bling>().size(); }
  float Alpha(eng::GameObject* go) const { return go->GetComponent<eng::SpriteRenderer>()->color().a; }

  BlowfishSharkGame* step = nullptr;
  eng::GameObject* group = nullptr;
  eng::GameObject* sharkBody = nullptr;
  eng::GameObject* tamlo = nullptr;
  eng::GameObject* mipa = nullptr;
  eng::GameObject* first = nullptr;
  eng::GameObject* second = nullptr;
  int completes = 0;
};

TEST_F(BlowfishSharkTest, StartsWithTheTutorialTheIdleSharkTheBubblesAndTheOpeningLine) {
  EXPECT_TRUE(step->tutorial->activeSelf());
  EXPECT_FALSE(step->isFinishTutorial);
  EXPECT_EQ(step->shark->animator->curAnim()->animName, "idle");
  EXPECT_EQ(played["bubble_loop"], 1);
  EXPECT_EQ(played["blow_mipo_touch"], 1);
  EXPECT_EQ(step->touchCounts, (std::vector<int>{0, 0, 0}));
  TapFish(1);
  EXPECT_FALSE(step->tutorial->activeSelf());
  EXPECT_TRUE(step->isFinishTutorial);
}

TEST_F(BlowfishSharkTest, EachBlowfishPuffsToMiddleOnItsFifthTapAndToAngryOnItsTenthAndThenIgnoresTaps) {
  struct Stage {
    int taps;  // in total on that blowfish
    const char* anim;
    int sizeup01, sizeup02;
  };
  // The rows sit on both sides of the two thresholds, 4 and 5, then 9 and 10. The later rows show
  // that neither sound plays a second time.
  const Stage stages[] = {{1, "idle", 0, 0},   {4, "idle", 0, 0},   {5, "middle", 1, 0}, {6, "middle", 1, 0},
                          {9, "middle", 1, 0}, {10, "angry", 1, 1}, {11, "angry", 1, 1}, {14, "angry", 1, 1}};
  // Fish 1 is left out so that it can serve as the untouched one, here and in the sparkle check
  // below. Clearing played lets both fish expect the same sound counts.
  for (int fish : {2, 0}) {
    played.clear();
    int taps = 0;
    for (const Stage& s : stages) {
      // Turns the totals into steps: going from 1 to 4 sends 3 taps.
      TapFish(fish, s.taps - taps);
      taps = s.taps;
      EXPECT_EQ(Anim(fish), s.anim) << "blowfish " << fish << " after " << s.taps;
      EXPECT_EQ(step->touchCounts[fish], std::min(s.taps, 10)) << "blowfish " << fish << " after " << s.taps;
      EXPECT_EQ(played["sizeup01"], s.sizeup01) << "blowfish " << fish << " after " << s.taps;
      EXPECT_EQ(played["sizeup02"], s.sizeup02) << "blowfish " << fish << " after " << s.taps;
    }
    EXPECT_EQ(Anim(1), "idle");  // the others are untouched
  }
  // Still two, although both fish were tapped four more times after turning angry.
  EXPECT_EQ(step->angryCount, 2);
  EXPECT_EQ(step->touchCounts[1], 0);

  Seconds(3);  // the sparkles have landed
  ASSERT_EQ(Blings(), 0u);
  TapFish(0);
  EXPECT_EQ(Blings(), 0u) << "an angry blowfish shows no sparkles";
  // Fish 1 is still idle, so this tap does sparkle, which shows that the zero before it came from
  // the anger and not from a missing effect.
  TapFish(1);
  EXPECT_EQ(Blings(), 1u);
}

TEST_F(BlowfishSharkTest, TheSharkRunsAwayOnTheTapThatAngersTheThirdBlowfishInAnyOrder) {
  for (const std::vector<int>& order : {std::vector<int>{0, 1, 2}, std::vector<int>{2, 0, 1}}) {
    SCOPED_TRACE(::testing::PrintToString(order));
    // Puts back what the first order changed. Without the zeroed count the second round would
    // begin with three fish already angry.
    step->angryCount = 0;
    step->touchCounts = {0, 0, 0};
    for (const eng::Handle<FlashObject>& fish : step->blowFishes) fish->animator->Play("idle");
    step->shark->animator->Play("idle");
    played.clear();
    TapFish(order[0], 10);
    TapFish(order[1], 10);
    // Nine taps leave the last fish one short, 29 in total, so the shark must still be idle.
    TapFish(order[2], 9);
    EXPECT_EQ(step->shark->animator->curAnim()->animName, "idle");
    EXPECT_EQ(played["runshark"], 0);
    TapFish(order[2]);
    EXPECT_EQ(step->shark->animator->curAnim()->animName, "runaway");
    EXPECT_EQ(played["runshark"], 1);
    TapFish(order[0]);
    EXPECT_EQ(played["runshark"], 1);
  }
}

TEST_F(BlowfishSharkTest, TapObjectsSharingANameCountForTheFirstBlowfish) {
  step->blowFishes[2]->input->gameObject().set_name("Tap0");
  TapFish(2, 3);
  // The first fish whose tap object bears the name gets the tap. Three taps on fish 2 count for
  // index 0, and two on fish 0 itself bring that to 5, enough for its middle clip.
  EXPECT_EQ(step->touchCounts, (std::vector<int>{3, 0, 0}));
  TapFish(0, 2);
  EXPECT_EQ(step->touchCounts, (std::vector<int>{5, 0, 0}));
  EXPECT_EQ(Anim(0), "middle");
  EXPECT_EQ(Anim(2), "idle");
}

TEST_F(BlowfishSharkTest, TheSharkPatrolsBetweenItsTwoEndsTurningAtEachEndlessly) {
  ASSERT_TRUE(step->IsPatrolling());
  const eng::Transform& body = sharkBody->transform();
  Seconds(0.5f);
  EXPECT_LT(body.position().x, 3.35f) << "eases out: past half way at half time";
  Seconds(0.5f);
  EXPECT_NEAR(body.position().x, BlowfishSharkGame::PATROL_NEAR_X, 1e-3f);
  // A leg takes 1 s and the turn follows at the end point, so the waits alternate between the two.
  Seconds(BlowfishSharkGame::PATROL_TURN_TIME);
  EXPECT_NEAR(body.eulerAngles().y, 180, 0.5f);
  Seconds(1);
  EXPECT_NEAR(body.position().x, BlowfishSharkGame::PATROL_FAR_X, 1e-3f);
  Seconds(BlowfishSharkGame::PATROL_TURN_TIME);
  EXPECT_NEAR(body.eulerAngles().y, 0, 0.5f);
  // The height is still the 2 set in the fixture, as the patrol changes x only.
  EXPECT_NEAR(body.position().y, 2, 1e-6f);
  Seconds(1);  // and again
  EXPECT_NEAR(body.position().x, BlowfishSharkGame::PATROL_NEAR_X, 1e-3f);
}

TEST_F(BlowfishSharkTest, TheSharkGrowlsEveryFewSecondsUntilAllThreeAreAngry) {
  // Six seconds with 2 s pauses give at least 3 growls, and with 1 s pauses at most 6 and an
  // opening one.
  Seconds(6);
  // Each growl is followed by a pause of 1 to 2 s.
  EXPECT_GE(Growls(), 3);
  EXPECT_LE(Growls(), 7);
  for (int i = 0; i < 3; ++i) TapFish(i, 10);
  // Longer than the longest pause, so a wait already under way at the last tap has run out before
  // the count is taken.
  Seconds(2.5f);
  const int growls = Growls();
  EXPECT_FALSE(step->IsGrowling());
  Seconds(6);
  EXPECT_EQ(Growls(), growls);
}

TEST_F(BlowfishSharkTest, TheEscapeMovesAndFadesTheFriendsThenTwinklesAndPlaysTheBubbleAndItsEndCompletes) {
  for (int i = 0; i < 3; ++i) TapFish(i, 10);
  ASSERT_EQ(step->shark->animator->curAnim()->animName, "runaway");
  EXPECT_FALSE(step->IsPatrolling());
  // Stands in for the end of the runaway clip. The waits below add up from here: 0.3 s, 1 s, 3.1 s
  // and 3.6 s.
  step->SharkRunawayEnded();
  step->SharkRunawayEnded();  // a clip that ends twice runs the ending once
  EXPECT_EQ(played["laughing"], 1);
  Seconds(0.3f);
  EXPECT_NEAR(Alpha(first), 0, 1e-3f);
  EXPECT_NEAR(Alpha(second), 1, 1e-3f);
  Seconds(0.7f);
  EXPECT_NEAR(tamlo->transform().position().x, -8, 1e-3f);
  EXPECT_NEAR(mipa->transform().position().x, 8, 1e-3f);
  EXPECT_NEAR(group->transform().position().y, 1, 1e-3f);
  EXPECT_NEAR(group->transform().localScale().x, 1.5f, 1e-3f);
  EXPECT_FALSE(step->screenBubble->gameObject().activeSelf());
  EXPECT_EQ(eng::FindObjectsOfType<nautilo::Effect_Twinkle>().size(), 0u);
  Seconds(2.1f);  // 3 s after the escape's end
  EXPECT_EQ(eng::FindObjectsOfType<nautilo::Effect_Twinkle>().size(), 1u);
  EXPECT_TRUE(step->screenBubble->gameObject().activeSelf());
  Seconds(0.5f);
  EXPECT_NEAR(Alpha(second), 0, 1e-3f);
  EXPECT_EQ(completes, 0);
  // Nothing before this completes the step, however long the wait; only the bubble's end does.
  step->ScreenBubbleEnded();
  EXPECT_EQ(completes, 1);
}

TEST_F(BlowfishSharkTest, DisablingTheStepMidGameEndsThePatrolAndTheGrowl) {
  Seconds(2);
  ASSERT_TRUE(step->IsPatrolling());
  ASSERT_TRUE(step->IsGrowling());
  step->gameObject().SetActive(false);
  EXPECT_FALSE(step->IsPatrolling());
  EXPECT_FALSE(step->IsGrowling());
  // The patrol tween runs on the shark's idle object rather than on the step, so it is checked on
  // its own.
  EXPECT_FALSE(eng::Tweens::IsTweening(*sharkBody));
  const float x = sharkBody->transform().position().x;
  const int growls = Growls();
  Seconds(5);
  // Compared exactly, so that even a tiny drift after disabling fails.
  EXPECT_EQ(sharkBody->transform().position().x, x);
  EXPECT_EQ(Growls(), growls);
}

TEST_F(BlowfishSharkTest, NamesTheBindingsItWaitsForWhenTheBuilderLeftThemOut) {
  std::vector<std::string> missing;
  step->CollectMissingBindings(missing);
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
  step->screenBubble = {};
  step->blowFishes[1]->input = {};
  step->CollectMissingBindings(missing);
  // A fish that lacks one part is reported under the whole list's name, without its index. The
  // order is the step's own, not the order in which the bindings were cleared.
  EXPECT_EQ(missing, (std::vector<std::string>{"blowFishes (each with animator and input)", "screenBubble"}));
}

}  // namespace
}  // namespace blowfish_test
