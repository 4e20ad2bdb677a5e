// SealFindGame and SandCastle: the castle's loop and its timings, one tap's
// burst of rolling and a tap restarting it, rolling back to the start,
// arrival judged on x, "jump01" for the first two animals only, the crab's
// finale and the one completion.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "eng/scene/world.h"
#include "game/chapters/seal/sand_castle.h"
#include "game/chapters/seal/seal_find_game.h"
#include "game/presentation/effect_bling.h"
#include "seal_fixture.h"

namespace seal_test {
namespace {

using nautilo::FlashObject;
using nautilo::SandCastle;
using nautilo::SealFindGame;

constexpr eng::Vec3 kStart{-4, -2, 0};
constexpr eng::Vec2 kCastle{3, 2};
constexpr eng::Vec3 kCrabStart{6, -2, 0};
constexpr eng::Vec3 kCrabGoal{0, -2, 0};
constexpr float kSpeed = 2.0f;  // one 0.5 s burst rolls 1 unit

class SealFindTest : public SealTest {
protected:
  SealFindTest() {
    AddAudio({"seal_zuri_touchfind", "castle", "rolling", "rollingback", "jump01", "crab"});
    eng::GameObject* root = eng::GameObject::Create("SealFindGame");
    root->SetActive(false);
    step = root->AddComponent<SealFindGame>();
    step->rollingSpeed = kSpeed;
    step->rollingTime = 0.5f;
    step->crabMoveDuration = 1.0f;
    step->tutorial = eng::GameObject::Create("Tutorial", &root->transform());
    step->start = &eng::GameObject::Create("Start", &root->transform())->transform();
    step->start->set_position(kStart);
    for (int i = 0; i < 3; ++i) {
      FlashObject* a =
          Creature<FlashObject>("Animal" + std::to_string(i), &root->transform(), kStart, {"roll", "finish"});
      step->animals.emplace_back(a);
      eng::GameObject* goal = eng::GameObject::Create("Goal" + std::to_string(i), &root->transform());
      goal->transform().set_position(kStart + eng::Vec3(3, 0, 0));
      step->goals.emplace_back(&goal->transform());
    }
    castle = Creature<SandCastle>("Castle", &root->transform(), eng::Vec3(kCastle, 0), {"idle"}, {2, 2});
    eng::GameObject* peek = eng::GameObject::Create("PeekCrab", &castle->transform());
    castle->crab = &peek->transform();
    castle->crabClipController = eng::AddClipPlayer(*peek, MakeClip("snap", 8));
    castle->rotateMin = castle->rotateMax = 0;  // peeks straight right: a = -90
    castle->distance = 1;
    step->sandCastle = castle;
    crab = Creature<FlashObject>("Crab", &root->transform(), kCrabStart, {"idle", "finish", "walk"});
    crab->gameObject().SetActive(false);
    step->crab = crab;
    step->crabStart = &eng::GameObject::Create("CrabStart", &root->transform())->transform();
    step->crabStart->set_position(kCrabStart);
    step->crabGoal = &eng::GameObject::Create("CrabGoal", &root->transform())->transform();
    step->crabGoal->set_position(kCrabGoal);
    step->finishAnim = eng::GameObject::Create("FinishAnim", &root->transform());
    step->finishAnim->SetActive(false);
    step->hideObjs.emplace_back(&castle->gameObject());
    step->complete = [this] { ++completes; };
    root->SetActive(true);
    Frames(1);
  }

  FlashObject& Animal(int i) const { return *step->animals[static_cast<size_t>(i)]; }
  float X(int i) const { return Animal(i).transform().position().x; }
  eng::ClipPlayMode RollMode(int i) const { return Animal(i).animator->GetAnim("roll")->PlayMode(); }
  void TapCastle() { app().TapWorld(kCastle); }

  SealFindGame* step = nullptr;
  SandCastle* castle = nullptr;
  FlashObject* crab = nullptr;
  int completes = 0;
};

TEST_F(SealFindTest, TheCastleStandsStillUntilTheFirstTapThenPeeksSnapsTwiceAndHidesEveryThreeSeconds) {
  EXPECT_EQ(played["seal_zuri_touchfind"], 1);
  EXPECT_TRUE(step->tutorial->activeSelf());
  Seconds(2);
  EXPECT_FALSE(castle->IsPlaying());
  EXPECT_EQ(played["crab"], 0);

  TapCastle();  // the loop starts in this frame
  EXPECT_FALSE(step->tutorial->activeSelf());
  EXPECT_TRUE(castle->IsPlaying());
  const eng::Transform& peek = *castle->crab;
  Seconds(0.95f);  // the shake, then a second's wait
  EXPECT_NEAR(castle->transform().position().x, kCastle.x, 1e-4f) << "the shake ends where it began";
  EXPECT_NEAR(peek.localPosition().x, 0, 1e-4f);
  Seconds(0.55f);  // 0.5 s out: (p.x - sin(-90) * 1, (p.y + cos(-90) * 1) * 0.9)
  EXPECT_NEAR(peek.localPosition().x, 1, 1e-3f);
  EXPECT_NEAR(peek.localPosition().y, 0, 1e-3f);
  EXPECT_NEAR(std::fmod(peek.localEulerAngles().z + 360, 360), 270, 0.1f);
  EXPECT_EQ(played["crab"], 1);
  Seconds(0.5f);
  EXPECT_EQ(played["crab"], 2);
  Seconds(0.5f);
  EXPECT_EQ(played["crab"], 2) << "two snaps a peek";
  Seconds(0.5f);  // back in 0.5 s
  EXPECT_NEAR(peek.localPosition().x, 0, 1e-3f);
  Seconds(1.5f);  // the next round: shake, wait, peek, first snap at 4.5 s
  EXPECT_EQ(played["crab"], 3);
}

TEST_F(SealFindTest, OneTapRollsForTheBurstASecondTapRestartsItThenTheAnimalRollsBackAndRests) {
  auto rollFor = [&] {
    float far = X(0);
    for (int i = 0; i < 60 && RollMode(0) != eng::ClipPlayMode::Backward; ++i) {
      Frames(1);
      far = std::max(far, X(0));
    }
    return far - kStart.x;
  };
  TapCastle();
  EXPECT_EQ(played["castle"], 1);
  EXPECT_EQ(played["rolling"], 1);
  EXPECT_GT(Blings(), 0);
  EXPECT_NEAR(rollFor(), kSpeed * 0.5f, kSpeed * 2 * kFrame) << "one tap: rollingTime seconds of rolling";
  EXPECT_EQ(played["rollingback"], 1);

  Seconds(2);  // all the way back: it stays at the start, its roll at rest
  EXPECT_FLOAT_EQ(X(0), kStart.x);
  EXPECT_FALSE(Animal(0).animator->curAnim()->controller()->isPlaying());
  EXPECT_EQ(played["rollingback"], 1);

  TapCastle();
  Seconds(0.3f);
  TapCastle();  // restarts the burst: 0.3 + 0.5 s, not 0.3 + 0.2 + 0.5 s
  EXPECT_NEAR(rollFor(), kSpeed * 0.8f, kSpeed * 2 * kFrame);
  EXPECT_EQ(played["rolling"], 2) << "the second tap of a burst restarts no sound";
  EXPECT_EQ(step->animalIdx, 0);
}

TEST_F(SealFindTest, ArrivalIsJudgedOnXOnlyTheFirstTwoJumpAndTheCrabsFinaleCompletesOnce) {
  // The third waits past its goal's x, well above it: it arrives on its
  // first rolling frame although it is nowhere near the goal point.
  Animal(2).transform().set_position(kStart + eng::Vec3(3.2f, 4, 0));
  for (int i = 0; i < 2; ++i) {
    for (int taps = 0; taps < 8 && step->animalIdx == i; ++taps) {
      TapCastle();
      Seconds(0.3f);
    }
    ASSERT_GT(step->animalIdx, i);
    EXPECT_EQ(Showing(Animal(i)), "finish");
    EXPECT_NEAR(X(i), kStart.x + 3, 1e-4f);
  }
  // The second's burst goes on with the third, which is past its x already.
  ASSERT_EQ(step->animalIdx, 3);
  EXPECT_EQ(Showing(Animal(2)), "finish");
  EXPECT_NEAR(Animal(2).transform().position().y, kStart.y + 4, 0.1f) << "it never had to reach the goal point";
  EXPECT_EQ(played["jump01"], 2) << "the third arrives without jump01";

  // The finale: the castle is still, the crab comes out to its goal.
  EXPECT_FALSE(castle->IsPlaying());
  EXPECT_TRUE(step->finishAnim->activeSelf());
  EXPECT_TRUE(crab->gameObject().activeSelf());
  const int castleTaps = played["castle"];
  Frames(5);
  ClearBlings();
  TapCastle();  // after the last arrival: no sound, no sparkle
  EXPECT_EQ(played["castle"], castleTaps);
  EXPECT_EQ(Blings(), 0);

  Seconds(1.0f);
  EXPECT_NEAR(crab->transform().position().x, kCrabGoal.x, 1e-3f);
  EXPECT_EQ(Showing(*crab), "finish");
  Seconds(2.1f);
  EXPECT_EQ(Showing(*crab), "walk");
  EXPECT_EQ(completes, 0);
  Seconds(1.0f);
  EXPECT_NEAR(crab->transform().position().x, kCrabStart.x, 1e-3f);
  EXPECT_EQ(completes, 1);
  Seconds(2);
  EXPECT_EQ(completes, 1);
}

}  // namespace
}  // namespace seal_test
