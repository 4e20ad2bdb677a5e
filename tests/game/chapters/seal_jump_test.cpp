// SealJumpGame and Seal: the jump, the double jump and the ignored third
// tap; a crab reaching a seal on the ground (blinks, no gauge loss) and one
// jumped over (sparkles, the gauge fills); fever from the first clear after
// half the gauge, for good; fever crabs running there and back with a fresh
// check on the way back; the full gauge's ending and the one completion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/scene/templates.h"
#include "eng/scene/world.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/slider.h"
#include "game/chapters/seal/seal.h"
#include "game/chapters/seal/seal_jump_game.h"
#include "game/presentation/effect_bling.h"
#include "game/presentation/sign.h"
#include "seal_fixture.h"

namespace seal_test {
namespace {

using nautilo::CollisionEventOnce;
using nautilo::InteractableObject;
using nautilo::Seal;
using nautilo::SealJumpGame;

// Template paths under which the two crabs are registered; the fixture looks up each prototype by
// the same path, so registration has to come first.
constexpr const char* kNormalCrab = "Test/SealNormalCrab";
constexpr const char* kFeverCrab = "Test/SealFeverCrab";
// Index i here is also the index into game->seals. The spacing matters: a crab from x -7 meets the
// seals at -3, 0 and 3 one after another, so hits can be counted singly.
constexpr float kSealX[3] = {-3, 0, 3};
constexpr eng::Vec3 kGen{-7, 0, 0};

// Each crab made from the template gets its own 1 x 1 box, and its CollisionEventOnce points at
// that very box, not at one shared between crabs.
void RegisterCrab(const char* path) {
  eng::Templates::Register(path, [](eng::GameObject& root) {
    auto* box = root.AddComponent<eng::BoxCollider2D>(eng::Vec2{1, 1});
    root.AddComponent<InteractableObject>();
    root.AddComponent<CollisionEventOnce>()->col = box;
  });
}

class SealJumpTest : public SealTest {
protected:
  // The root stays inactive while everything is wired, so the game first runs with its references,
  // speeds and callbacks in place; activating it and running one frame comes last. New fields
  // belong before that activation.
  SealJumpTest() {
    AddAudio({"seal_zuri_touchjump", "jump02", "runcrab", "sad", "seal_zuri_goodjob"});
    RegisterCrab(kNormalCrab);
    RegisterCrab(kFeverCrab);
    eng::GameObject* root = eng::GameObject::Create("SealJumpGame");
    root->SetActive(false);
    game = root->AddComponent<SealJumpGame>();
    game->tutorial = eng::GameObject::Create("Tutorial", &root->transform());
    for (int i = 0; i < 3; ++i) {
      const std::string name = "Seal" + std::to_string(i);
      Seal* seal = Creature<Seal>(name, &root->transform(), {kSealX[i], 0, 0}, {"idle", "jump"}, {1.5f, 1.5f});
      seal->jumpPower = 2;
      seal->jumpDuration = 0.8f;
      // At this point the seal's only children are its "idle" and "jump" alternatives, so clips
      // ends up with exactly two entries, the hidden one included. The blink test compares against
      // vectors of that length.
      for (eng::Transform* part : seal->transform().children())
        seal->clips.emplace_back(part->GetComponent<eng::VectorClip>());
      // The shadow hangs under the root, not under the seal, so a jump does not carry it upward
      // and it stays out of the clips gathered above.
      eng::GameObject* shadow = eng::GameObject::Create(name + "Shadow", &root->transform());
      shadow->transform().set_position({kSealX[i], -0.8f, 0});
      eng::AddClipPlayer(*shadow, MakeClip(name + "_shadow", 4));
      seal->shadow = shadow->AddComponent<nautilo::SwfSimpleAnimation>();
      game->seals.emplace_back(seal);
      // Each checkpoint pairs a seal's transform with its collider. The loop adds them by rising
      // x, the order in which a crab running right passes them.
      game->rightMoveCheckPoints.push_back({&seal->transform(), seal->GetComponent<eng::Collider2D>()});
    }
    // The same pairs reversed, x 3, 0, -3, for the run back to the left.
    for (int i = 2; i >= 0; --i)
      game->leftMoveCheckPoints.push_back(game->rightMoveCheckPoints[static_cast<size_t>(i)]);
    controller =
        eng::GameObject::Create("Crabs", &root->transform())->AddComponent<nautilo::InteractableObjectController>();
    controller->lifeTime = 0;
    game->genController = controller;
    eng::GameObject* area = eng::GameObject::Create("GenArea", &root->transform());
    area->transform().set_position(kGen);
    // The area is a mere 0.001 wide, so crabs start practically at x -7 and the distances and
    // times the tests rely on hold.
    game->genArea = area->AddComponent<eng::BoxCollider2D>(eng::Vec2{0.001f, 0.001f});
    game->normalCrab = eng::Templates::Prototype(kNormalCrab)->GetComponent<InteractableObject>();
    game->feverCrab = eng::Templates::Prototype(kFeverCrab)->GetComponent<InteractableObject>();
    game->leftPosition = {-8, 0, 0};
    game->rightPosition = {8, 0, 0};
    // The turning point lies beyond the last seal at x 3, so a fever crab passes all three before
    // it turns.
    game->returnPosition = {5, 0, 0};
    // Both intervals are far longer than any test runs, and they differ so that genTime tells
    // which mode the controller is in.
    game->normalGenTime = 100;  // the tests make their crabs themselves
    game->feverGenTime = 50;
    game->normalSpeed = 0.25f;  // -7 to 8 in 4 s: 3.75 units a second
    // By the same reckoning a fever leg takes 1 / 0.5 = 2 s; the fever test's waits of 1.95 s and
    // 2.1 s follow from that.
    game->feverSpeed = 0.5f;
    // With 1 point a clear, four clears fill the gauge and half of it is 2. The tests preset the
    // gauge around these numbers.
    game->maxScore = 4;
    game->addScore = 1;
    game->gameClearEffect = &eng::GameObject::Create("ClearEffect", &root->transform())->transform();
    game->endingAnimation = eng::GameObject::Create("Ending", &root->transform());
    game->endingAnimation->SetActive(false);
    auto* gauge = eng::GameObject::Create("Gauge", &root->transform(), std::make_unique<eng::RectTransform>());
    gauge->AddComponent<eng::Slider>();
    game->scoreUI = gauge->AddComponent<nautilo::SmoothSlider>();
    game->complete = [this] { ++completes; };
    root->SetActive(true);
    Frames(1);
  }

  Seal& SealAt(int i) const { return *game->seals[static_cast<size_t>(i)]; }
  // Aims at the seal's present position, so a tap in mid-air still lands on a seal that has left
  // the ground.
  void TapSeal(int i) { app().TapWorld(SealAt(i).transform().position().xy()); }
  // Makes a crab at once instead of waiting for genTime. The kind follows IsFeverTime(), not the
  // controller's current prefab, which may still be the normal crab when the gauge has just passed
  // half.
  InteractableObject* NewCrab() {
    return controller->CreateNewObject(game->IsFeverTime() ? game->feverCrab.get() : game->normalCrab.get());
  }
  float Gauge() const { return game->scoreUI->Value(); }

  SealJumpGame* game = nullptr;
  nautilo::InteractableObjectController* controller = nullptr;
  int completes = 0;
};

TEST_F(SealJumpTest, ATapJumpsATapInTheAirJumpsAgainAndATapDuringThatOneIsIgnored) {
  EXPECT_EQ(played["seal_zuri_touchjump"], 1);
  EXPECT_FALSE(game->scoreUI->gameObject().activeSelf()) << "no gauge during the tutorial";
  EXPECT_FALSE(controller->IsPlaying());

  Seal& dad = SealAt(SealJumpGame::DAD);
  // The first tap does double duty: it ends the tutorial, which shows the gauge and starts the
  // controller, and it already makes the seal jump.
  TapSeal(SealJumpGame::DAD);
  EXPECT_FALSE(game->tutorial->activeSelf());
  EXPECT_TRUE(game->scoreUI->gameObject().activeSelf());
  EXPECT_TRUE(controller->IsPlaying());
  EXPECT_TRUE(dad.IsJumping());
  EXPECT_EQ(Showing(dad), "jump");
  EXPECT_EQ(played["jump02"], 1);
  EXPECT_FALSE(dad.doubleJumping);

  // 0.3 s into a 0.8 s jump the seal is still in the air, so the next tap counts as the second
  // jump.
  Seconds(0.3f);
  const eng::Vec3 shadowAtSecond = dad.shadow->transform().localScale();
  ASSERT_LT(shadowAtSecond.x, 1.0f) << "the shadow shrinks during a jump";
  const float heightAtSecond = dad.transform().position().y;
  TapSeal(SealJumpGame::DAD);  // mid-air: a second jump from here
  EXPECT_TRUE(dad.doubleJumping);
  EXPECT_EQ(played["jump02"], 2);
  Frames(2);
  TapSeal(SealJumpGame::DAD);  // during the double jump: nothing
  EXPECT_EQ(played["jump02"], 2);
  EXPECT_GT(dad.transform().position().y, heightAtSecond) << "the second jump climbs from the height it began at";

  // The second jump lasts 0.8 s, or 24 frames; the 2 frames already run plus these 24 take the
  // seal past its landing.
  Seconds(0.8f);
  EXPECT_FALSE(dad.IsJumping());
  EXPECT_FALSE(dad.doubleJumping);
  EXPECT_NEAR(dad.transform().position().y, 0, 1e-4f);
  EXPECT_EQ(Showing(dad), "idle");
  // After a double jump the shadow returns to the scale it had at the second tap, which was below
  // 1, not to full size.
  EXPECT_NEAR(dad.shadow->transform().localScale().x, shadowAtSecond.x, 1e-4f);
  TapSeal(SealJumpGame::DAD);  // back on the ground: jumps again
  EXPECT_EQ(played["jump02"], 3);
}

TEST_F(SealJumpTest, ACrabReachingASealOnTheGroundMakesItBlinkTwiceAndTakesNothingJumpingClearsIt) {
  TapSeal(SealJumpGame::BABY);  // ends the tutorial; the baby is far from the crab's first seal
  // Longer than the 0.8 s jump, so the baby is back on the ground before the crab sets out.
  Seconds(1);
  InteractableObject* crab = NewCrab();
  ASSERT_NE(crab, nullptr);
  EXPECT_EQ(played["runcrab"], 1);
  ASSERT_TRUE(app().RunUntil([&] { return played["sad"] == 1; }, 60)) << "dad is on the ground when it passes";
  Seal& dad = SealAt(SealJumpGame::DAD);
  // Reads both alternatives, shown and hidden, since the blink has to change them together.
  auto alphas = [&] {
    std::vector<float> a;
    for (auto& c : dad.clips) a.push_back(c->alpha());
    return a;
  };
  // RunUntil stops as soon as "sad" is counted, so the blink is in its first dark phase. Sampling
  // every 0.2 s from here gives off, on, off, on: two blinks.
  EXPECT_EQ(alphas(), std::vector<float>(2, 0.0f));
  EXPECT_FALSE(eng::FindObjectsOfType<nautilo::Sign>().empty()) << "the wrong sign";
  Seconds(0.2f);
  EXPECT_EQ(alphas(), std::vector<float>(2, 1.0f));
  Seconds(0.2f);
  EXPECT_EQ(alphas(), std::vector<float>(2, 0.0f));
  Seconds(0.2f);
  EXPECT_EQ(alphas(), std::vector<float>(2, 1.0f));
  EXPECT_FLOAT_EQ(Gauge(), 0);

  // Waiting for all three hits leaves the first crab nothing more to strike, so a fourth "sad"
  // could only come from the next one.
  ASSERT_TRUE(app().RunUntil([&] { return played["sad"] == 3; }, 120)) << "baby and mom are on the ground too";

  // The next crab meets dad at x -3: he jumps 0.4 s before it.
  ClearBlings();
  InteractableObject* next = NewCrab();
  ASSERT_NE(next, nullptr);
  // From -4.5 to dad at -3 is 1.5 units, 0.4 s at 3.75 units a second. That is half of his 0.8 s
  // jump, so he is well off the ground when the crab arrives.
  ASSERT_TRUE(app().RunUntil([&] { return next->transform().position().x > -4.5f; }, 60));
  TapSeal(SealJumpGame::DAD);
  // Half a unit past dad, so his check is over, yet well short of the baby at x 0.
  ASSERT_TRUE(app().RunUntil([&] { return next->transform().position().x > -2.5f; }, 30));
  EXPECT_EQ(played["sad"], 3) << "cleared";
  EXPECT_EQ(Blings(), 1);
  Seconds(0.4f);
  EXPECT_NEAR(Gauge(), 1, 1e-4f) << "addScore over 0.3 s";
}

TEST_F(SealJumpTest, FeverStartsOnTheFirstClearAfterHalfTheGaugeAndItsCrabsRunThereAndBackWithFreshChecks) {
  TapSeal(SealJumpGame::MOM);
  Seconds(1);
  eng::Collider2D* momCol = SealAt(SealJumpGame::MOM).GetComponent<eng::Collider2D>();
  game->scoreUI->SetValue(1.95f);  // under half: this clear is still a normal one
  // Calls the result handler directly with false, a clear, so no crab has to be timed. The gauge
  // then climbs from 1.95 to 2.95.
  game->CollisionResultEvent({0, 0, 0}, momCol, false);
  EXPECT_EQ(controller->genTime, game->normalGenTime);
  EXPECT_EQ(controller->prefab.get(), game->normalCrab.get());
  Seconds(0.4f);
  ASSERT_TRUE(game->IsFeverTime());
  EXPECT_EQ(controller->genTime, game->normalGenTime) << "half is reached by a clear, fever waits for the next";
  // This second clear makes the switch. It brings the gauge to 3.95, just under the full 4, so the
  // game goes on and fever crabs can still be made.
  game->CollisionResultEvent({0, 0, 0}, momCol, false);
  EXPECT_EQ(controller->genTime, game->feverGenTime);
  EXPECT_EQ(controller->prefab.get(), game->feverCrab.get());

  // A fever crab: right to the turning point past mom, then left past all
  // three again, each pass judged (everyone is on the ground: six hits).
  Seconds(0.4f);
  InteractableObject* crab = NewCrab();
  ASSERT_NE(crab, nullptr);
  Seconds(1.95f);
  EXPECT_EQ(played["sad"], 3);
  EXPECT_NEAR(crab->transform().position().x, game->returnPosition.x, 0.1f);
  EXPECT_EQ(played["runcrab"], 1);
  Seconds(2.1f);
  EXPECT_EQ(played["sad"], 6);
  EXPECT_EQ(played["runcrab"], 2) << "once out, once back";
  EXPECT_NEAR(crab->transform().position().x, game->leftPosition.x, 1e-3f);
  EXPECT_EQ(controller->genTime, game->feverGenTime) << "fever never switches back";
}

TEST_F(SealJumpTest, AFullGaugeEndsTheGameLaterClearsCountNothingAndTheEndingCompletesOnce) {
  TapSeal(SealJumpGame::DAD);
  Seconds(1);
  // One clear short of full: 3 + 1 = 4.
  game->scoreUI->SetValue(3);
  game->CollisionResultEvent({0, 0, 0}, SealAt(0).GetComponent<eng::Collider2D>(), false);
  Seconds(0.4f);
  ASSERT_TRUE(game->scoreUI->IsFullCharged());
  EXPECT_EQ(played["seal_zuri_goodjob"], 1);
  EXPECT_FALSE(controller->IsPlaying());
  EXPECT_FALSE(SealAt(SealJumpGame::MOM).input->enabled()) << "retired seals take no taps";
  ClearBlings();
  // A clear after the end must leave no trace: no sparkle, and the gauge stays at 4.
  game->CollisionResultEvent({0, 0, 0}, SealAt(0).GetComponent<eng::Collider2D>(), false);
  EXPECT_EQ(Blings(), 0);
  EXPECT_FLOAT_EQ(Gauge(), 4);

  EXPECT_FALSE(game->endingAnimation->activeSelf());
  Seconds(2.1f);
  EXPECT_TRUE(game->endingAnimation->activeSelf());
  EXPECT_NEAR(game->gameClearEffect->localPosition().y, SealJumpGame::CLEAR_EFFECT_Y, 1e-3f);
  EXPECT_EQ(completes, 0);
  // The "Ending" object here is empty and has no clip to run out, so the test reports the
  // animation's end itself. Showing the ending alone does not complete the step.
  game->OnEndingAnimationEnded();
  EXPECT_EQ(completes, 1);
}

}  // namespace
}  // namespace seal_test
