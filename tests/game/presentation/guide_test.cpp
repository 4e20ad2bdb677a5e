/*
 * Plays the animated hints on a manual clock and compares the hand, mask or arrows with a timeline
 * worked out by hand. MakeGuide builds a hint with a hidden hand and hands the guide back; the
 * test sets its times, starts it, and steps to each sample with RunTo, which counts frames from
 * the start of the test body. Frames does not advance that count, so a test that mixes the two
 * calls RunTo first. The guides that are started over or stopped here expose their running
 * animation as actionSequence, whose handle tells whether it is still active.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "eng/scene/world.h"
#include "eng/tween/tweens.h"
#include "game/presentation/guide_arrow_drag.h"
#include "game/presentation/guide_controller.h"
#include "game/presentation/guide_cut.h"
#include "game/presentation/guide_hand_click.h"
#include "game/presentation/guide_hand_drag.h"
#include "game/presentation/guide_hand_rub.h"
#include "game/presentation/guide_holding.h"
#include "motion_fixture.h"

namespace {

using motion_test::kStep;

// A hint object with a hidden hand under it, as the scenes build them.
class GuideTest : public motion_test::MotionTest {
protected:
  // The icon and loopOnAwake are set after AddComponent, which works because a guide starts itself
  // on its first frame and not when it is added; run no frame before this returns. A second call
  // would point hand(), shown() and scale() at the new hand.
  template <class G> G* MakeGuide(bool loopOnAwake = false) {
    eng::GameObject* hint = Make("hint");
    hand_ = Make("hand", {}, &hint->transform());
    hand_->SetActive(false);
    G* guide = hint->AddComponent<G>();
    guide->icon = &hand_->transform();
    guide->loopOnAwake = loopOnAwake;
    return guide;
  }
  eng::Transform& hand() { return hand_->transform(); }
  bool shown() const { return hand_->activeSelf(); }
  float scale() { return hand().localScale().x; }

  // Runs to `t` seconds after the animation was made in the test body.
  void RunTo(float t) {
    // Rounded, not cut: 0.3 / kStep may come out a hair under 9 and would lose a frame. Only the
    // difference from the last target is run, so 1.5 s after 1.2 s runs 9 frames, and targets must
    // rise.
    const int frame = static_cast<int>(std::lround(t / kStep));
    Frames(frame - frame_);
    frame_ = frame;
  }

private:
  eng::GameObject* hand_ = nullptr;
  int frame_ = 0;
};

// One row of a timeline: what must be seen t seconds after the start. Rows stand in rising order
// of t, because RunTo can't go back.
struct Sample {
  float t;
  bool shown;
  float value;  // scale, or x of the hand / y of the mask
};

TEST_F(GuideTest, ClickLoopPulsesWithoutPauseAndClickEndsHiddenAtScaleOne) {
  auto* guide = MakeGuide<nautilo::Guide_HandClick>();
  guide->animTime = 0.6f;  // halves of whole frames
  guide->ClickLoop();
  // Each half of the pulse takes 0.3 s, so odd multiples of 0.3 are at 0.9 and even ones at 1. The
  // last row, 6.3 = 21 x 0.3, would show any drift or pause added between rounds.
  for (const Sample& s :
       {Sample{0.3f, true, 0.9f}, {0.6f, true, 1.0f}, {0.9f, true, 0.9f}, {1.2f, true, 1.0f}, {6.3f, true, 0.9f}}) {
    RunTo(s.t);
    EXPECT_EQ(shown(), s.shown) << s.t;
    EXPECT_NEAR(scale(), s.value, 1e-4f) << s.t;
  }
  guide->animTime = 0.7f;
  // Called while the loop stands at scale 0.9, so Click must take over from a running loop and
  // still end at 1.
  guide->Click();
  Frames(21);  // 0.7 s
  EXPECT_FALSE(shown());
  EXPECT_NEAR(scale(), 1.0f, 1e-4f);
  EXPECT_FALSE(guide->actionSequence.IsActive());
}

TEST_F(GuideTest, ASecondClickLoopReplacesTheFirst) {
  auto* guide = MakeGuide<nautilo::Guide_HandClick>();
  guide->animTime = 0.6f;
  guide->ClickLoop();
  // A copy of the handle, taken before the second ClickLoop puts a new sequence in actionSequence.
  const eng::SequenceHandle first = guide->actionSequence;
  Frames(5);
  guide->ClickLoop();
  Frames(1);
  EXPECT_FALSE(first.IsActive());
  EXPECT_TRUE(guide->actionSequence.IsActive());
  // The new pulse starts from the beginning: its first half ends
  // animTime / 2 after it started, at animScale.
  Frames(8);
  // 1 + 8 frames are 0.3 s, half of 0.6. Had the first pulse run on, it would be 14 frames in and
  // already on its way back to 1.
  EXPECT_NEAR(scale(), 0.9f, 1e-4f);
}

TEST_F(GuideTest, DragLoopWalksThePathWithItsDelaysThenStartsOver) {
  auto* guide = MakeGuide<nautilo::Guide_HandDrag>();
  eng::GameObject* path = Make("path");
  // The order of the children is the order of the walk.
  for (float x : {0.0f, 2.0f, 5.0f}) Make("p", {x, 1, 0}, &path->transform());
  guide->destinationParent = &path->transform();
  guide->moveIntervalTime = 0.5f;
  guide->loopDelay = 0.3f;
  // One round lasts 0.2 + 1 + 0.5 + 1 + 0.2 + 0.3 = 3.2 s, so the rows at 4.4 and 5.9 repeat those
  // at 1.2 and 2.7.
  guide->DragLoop();
  // 0.2 start delay, move 0.2-1.2, 0.5 pause, move 1.7-2.7, 0.2 end delay,
  // hidden 2.9-3.2, then again from the first point.
  for (const Sample& s : {Sample{0.1f, true, 0},
                          {1.2f, true, 2},
                          {1.5f, true, 2},
                          {2.7f, true, 5},
                          {2.8f, true, 5},
                          {3.0f, false, 5},
                          {3.3f, true, 0},
                          {4.4f, true, 2},
                          {5.9f, true, 5}}) {
    RunTo(s.t);
    EXPECT_EQ(shown(), s.shown) << s.t;
    EXPECT_NEAR(hand().position().x, s.value, 1e-4f) << s.t;
    EXPECT_NEAR(hand().position().y, 1, 1e-4f) << s.t;
  }
}

TEST_F(GuideTest, DragWithOnePointShowsItWaitsAndHides) {
  auto* guide = MakeGuide<nautilo::Guide_HandDrag>();
  eng::GameObject* path = Make("path");
  Make("p", {3, -1, 0}, &path->transform());
  guide->destinationParent = &path->transform();
  guide->Drag();
  // With one point there is nothing to move to and just the two delays of 0.2 s remain; 0.3 s lies
  // in the second.
  RunTo(0.3f);
  EXPECT_TRUE(shown());
  EXPECT_NEAR(hand().position().x, 3, 1e-4f);
  RunTo(0.4f);  // start + end delay
  EXPECT_FALSE(shown());
  EXPECT_FALSE(guide->actionSequence.IsActive());
}

TEST_F(GuideTest, RubLoopGoesBackAndForthBetweenItsEnds) {
  auto* guide = MakeGuide<nautilo::Guide_HandRub>();
  guide->dest1 = &Make("a", {-1, 0, 0})->transform();
  guide->dest2 = &Make("b", {1, 0, 0})->transform();
  guide->RubLoop();
  // Each way takes 0.5 s: whole seconds are at dest1, half seconds at dest2. The row at 10 s
  // checks that ten rounds add no drift.
  for (const Sample& s : {Sample{0.5f, true, 1}, {1.0f, true, -1}, {1.5f, true, 1}, {10.0f, true, -1}}) {
    RunTo(s.t);
    EXPECT_EQ(shown(), s.shown) << s.t;
    EXPECT_NEAR(hand().position().x, s.value, 1e-4f) << s.t;
  }
  // A single rub goes there and back in 1 s, then hides the hand at dest1.
  guide->Rub();
  Frames(30);
  EXPECT_FALSE(shown());
  EXPECT_NEAR(hand().position().x, -1, 1e-4f);
}

TEST_F(GuideTest, HoldingGrowsShrinksRestsAndJumpsBackEveryEightSeconds) {
  auto* guide = MakeGuide<nautilo::Guide_Holding>();
  guide->HoldingLoop();
  // The last two rows are 8 + 1 and 8 + 4 s, the same points one round later. The hand stays
  // visible through the rest and the jump back.
  for (const Sample& s :
       {Sample{1.0f, true, 1.2f}, {4.0f, true, 0.8f}, {7.9f, true, 0.8f}, {9.0f, true, 1.2f}, {12.0f, true, 0.8f}}) {
    RunTo(s.t);
    EXPECT_EQ(shown(), s.shown) << s.t;
    EXPECT_NEAR(scale(), s.value, 1e-3f) << s.t;  // made in a callback: a frame late
  }
  // Killing the animation stops the scale tween that runs beside it too.
  RunTo(13.0f);
  guide->KillActionSequence();
  const float held = scale();
  Frames(30);
  EXPECT_EQ(scale(), held);
  EXPECT_FALSE(eng::Tweens::IsTweening(&hand()));
}

TEST_F(GuideTest, CutLoopSweepsTheMaskDownEveryThreeSeconds) {
  auto* guide = MakeGuide<nautilo::Guide_Cut>();
  eng::GameObject* mask = Make("mask", {}, &hand());
  guide->mask = &mask->transform();
  guide->PlayLoop();
  // Rounds last 3 s: 3.2 is 0.2 s into the second, and 32 is 2 s into the eleventh. The mask hangs
  // under the hand, so its y is read relative to the hand.
  for (const Sample& s : {Sample{0.5f, true, 2},
                          {2.0f, true, -2},
                          {2.6f, false, -2},
                          {3.2f, true, 2},
                          {5.0f, true, -2},
                          {32.0f, true, -2}}) {
    RunTo(s.t);
    EXPECT_EQ(shown(), s.shown) << s.t;
    EXPECT_NEAR(mask->transform().localPosition().y, s.value, 1e-4f) << s.t;
  }
}

TEST_F(GuideTest, ArrowsAreBuiltInARingAndPulseOutwardOnGameTime) {
  eng::GameObject* hint = Make("arrows");
  eng::GameObject* ring = Make("ring", {}, &hint->transform());
  auto* guide = hint->AddComponent<nautilo::Guide_ArrowDrag>();
  guide->arrowParent = ring;
  guide->CreateNewArrows();
  ASSERT_EQ(guide->currentActiveArrows.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    eng::GameObject* sprite = guide->currentActiveArrows[i].get();
    EXPECT_EQ(sprite->name(), "sprite");
    EXPECT_EQ(sprite->transform().parent()->gameObject().name(), "arrow");
    const eng::Vec3 tip = sprite->transform().position();
    // Four arrows stand 90 degrees apart at radius 1.5: right, up, left, down.
    EXPECT_NEAR(tip.x, 1.5f * std::cos(i * eng::kPi / 2), 1e-4f) << i;
    EXPECT_NEAR(tip.y, 1.5f * std::sin(i * eng::kPi / 2), 1e-4f) << i;
  }
  // The pulse starts on the first frame with t = 0 and adds frame time ×
  // speed after each frame.
  auto x = [&] { return guide->currentActiveArrows[2].get()->transform().localPosition().x; };
  // Arrow 2 points left in the world, yet its local x is positive: the pulse runs along the
  // arrow's own axis, outward for each direction.
  Frames(1);
  EXPECT_NEAR(x(), 1.5f, 1e-5f);
  Frames(10);
  // 10 frames x 1/30 s x speed 4 = 1.333; its sine, 0.972, times 0.5 adds about 0.486 to the
  // radius.
  EXPECT_NEAR(x(), 1.5f + std::sin(10 * kStep * 4) * 0.5f, 1e-4f);
  eng::Time::setTimeScale(0);
  Frames(1);  // shows the step the last frame computed
  const float held = x();
  Frames(20);
  EXPECT_EQ(x(), held);
  // Switched off and on while time stands still, so the arrows can't have moved from the held
  // value; once time runs again, a living pulse would show at once.
  hint->SetActive(false);
  hint->SetActive(true);
  eng::Time::setTimeScale(1);
  Frames(5);
  EXPECT_EQ(x(), held);  // deactivation ended the pulse
  guide->MoveArrows();
  // MoveArrows puts the arrows back to the start of the pulse within the call, before a frame has
  // run.
  EXPECT_NEAR(x(), 1.5f, 1e-5f);
}

// --- self-start, pause, stop ------------------------------------------------

TEST_F(GuideTest, HandsStartThemselvesAfterTheirDelayAndPauseFreezesThem) {
  auto* guide = MakeGuide<nautilo::Guide_HandClick>(true);
  Frames(1 + 29);  // first frame, then just short of the 1 s delay
  EXPECT_FALSE(shown());
  eng::Time::setTimeScale(0);
  // Twice the length of the delay, so a wait counted in real time would have ended here.
  Frames(60);
  EXPECT_FALSE(shown());  // a pending self-start waits out the pause
  eng::Time::setTimeScale(1);
  // 29 of the delay's 30 frames were spent before the pause. Two more are enough only if the pause
  // kept that progress.
  Frames(2);
  ASSERT_TRUE(shown());
  EXPECT_TRUE(guide->actionSequence.IsActive());
  Frames(3);
  eng::Time::setTimeScale(0);
  const float held = scale();
  // Makes sure the pulse is under way; otherwise an unchanged scale would prove nothing about the
  // pause.
  EXPECT_LT(held, 1.0f);
  Frames(45);
  EXPECT_EQ(scale(), held);
  eng::Time::setTimeScale(1);
  Frames(3);
  EXPECT_NE(scale(), held);
}

TEST_F(GuideTest, DeactivatingBeforeTheDelayCancelsTheSelfStartForGood) {
  MakeGuide<nautilo::Guide_HandClick>(true);
  eng::GameObject& hint = hand().parent()->gameObject();
  Frames(10);
  hint.SetActive(false);
  // Together with the 10 frames before, this passes the 1 s delay while the hint is inactive. The
  // 60 frames after it comes back would be enough for a fresh delay too.
  Frames(40);
  hint.SetActive(true);
  Frames(60);
  EXPECT_FALSE(shown());
}

TEST_F(GuideTest, KillActionSequenceAndDestructionStopTheHandWhereItIs) {
  auto* guide = MakeGuide<nautilo::Guide_HandClick>();
  guide->ClickLoop();
  Frames(4);
  // Unlike Click, which ends hidden at scale 1, this leaves the hand visible at whatever scale it
  // had.
  guide->KillActionSequence();
  const float held = scale();
  Frames(20);
  EXPECT_EQ(scale(), held);
  EXPECT_TRUE(shown());
  EXPECT_FALSE(guide->actionSequence.IsActive());

  guide->ClickLoop();
  // Copied first, since the guide and its actionSequence are gone after the Destroy below.
  const eng::SequenceHandle running = guide->actionSequence;
  Frames(2);
  hand().SetParent(nullptr);  // the hand outlives the hint
  eng::Destroy(&guide->gameObject());
  Frames(1);
  EXPECT_FALSE(running.IsActive());
  const float after = scale();
  Frames(10);
  EXPECT_EQ(scale(), after);
}

TEST_F(GuideTest, GuideControllerIsARunLongManager) {
  nautilo::GuideController* controller = nautilo::GuideController::Instance();
  // The same pointer twice: asking again must not build a second manager.
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->gameObject().name(), "GuideController");
  EXPECT_EQ(nautilo::GuideController::Instance(), controller);
}

}  // namespace
