// Loop types and counts, including endless loops and the guards around them.
#include <cmath>
#include <limits>

#include "tween_fixture.h"

namespace tween_test {
namespace {

using eng::Ease;
using eng::LoopType;
using eng::Quat;
using eng::RotateMode;
namespace Tween = eng::Tween;
using eng::Vec3;

// Follows a 3 x 1 s tween across its loop ends. On frames 30 and 60 the position already belongs
// to the next loop, while the last loop stays at its end value.
TEST_F(TweenTest, RestartLoopsPlayFromTheStartEachTime) {
  eng::Transform& t = Make();
  Timeline log;
  auto h = Tween::LocalMoveX(t, 3, 1)
               .SetEase(Ease::Linear)
               .SetLoops(3, LoopType::Restart)
               .OnStepComplete(log.Mark("step"))
               .OnComplete(log.Mark("done"));
  EXPECT_FLOAT_EQ(h.Duration(), 3.0f);
  // Passing false asks for one loop only, here and in ElapsedPercentage.
  EXPECT_FLOAT_EQ(h.Duration(false), 1.0f);
  Frames(15);
  EXPECT_NEAR(t.localPosition().x, 1.5f, 1e-4f);
  Frames(15);
  EXPECT_NEAR(t.localPosition().x, 0.0f, 1e-4f) << "the second loop begins at the start";
  EXPECT_EQ(h.CompletedLoops(), 1);
  Frames(15);
  EXPECT_NEAR(t.localPosition().x, 1.5f, 1e-4f);
  // Frame 45 is half of all 90 frames and also half of the second loop, so both forms give 0.5.
  EXPECT_NEAR(h.ElapsedPercentage(), 0.5f, 1e-4f);
  EXPECT_NEAR(h.ElapsedPercentage(false), 0.5f, 1e-4f);
  Frames(45);
  EXPECT_EQ(t.localPosition().x, 3.0f);
  // On the last frame the step callback comes before the completion callback.
  EXPECT_EQ(log.Joined(), "step@30 step@60 step@90 done@90");
  EXPECT_FALSE(h.IsActive());
}

// A backward loop retraces the forward curve in time. Halfway back x is 4 * 0.75 = 3 again; easing
// the way back afresh would give 1.
TEST_F(TweenTest, YoyoLoopsGoBackAndForthWithTheCurveMirrored) {
  eng::Transform& t = Make();
  Timeline log;
  Tween::LocalMoveX(t, 4, 1).SetLoops(4, LoopType::Yoyo).OnComplete(log.Mark("done"));
  Frames(15);
  EXPECT_NEAR(t.localPosition().x, 3.0f, 1e-3f);  // out-quad forward
  Frames(15);
  EXPECT_NEAR(t.localPosition().x, 4.0f, 1e-4f);
  Frames(15);
  EXPECT_NEAR(t.localPosition().x, 3.0f, 1e-3f);  // the same curve played backwards
  Frames(15);
  EXPECT_NEAR(t.localPosition().x, 0.0f, 1e-4f);
  Frames(60);
  EXPECT_EQ(t.localPosition().x, 0.0f) << "an even number of yoyo loops ends where it began";
  EXPECT_EQ(log.Joined(), "done@120");
}

TEST_F(TweenTest, IncrementalLoopsAddTheChangeEachLoop) {
  eng::Transform& t = Make("t", {1, 0, 0});
  Tween::LocalMoveX(t, 1, 1).SetRelative().SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
  // Two half turns, incremental: one full turn (the rotate-move of a swimming animal).
  eng::Transform& r = Make("r");
  Tween::LocalRotateZ(r, 180, 0.5f, RotateMode::FastBeyond360).SetEase(Ease::Linear).SetLoops(2, LoopType::Incremental);
  eng::Transform& q = Make("q");
  Tween::LocalRotate(q, Quat::EulerZ(90), 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
  // This is 0.2667 s into the second loop of 0.5 s, a fraction of 0.5333. So r stands at 180 + 96
  // = 276, read as -84, and q at 90 + 48 = 138.
  Frames(23);  // 0.7667 s
  EXPECT_NEAR(ZAngle(r.localRotation()), 180.0f + 0.5333f * 180.0f - 360.0f, 0.05f);
  EXPECT_NEAR(ZAngle(q.localRotation()), 90.0f + 0.5333f * 90.0f, 0.05f);
  Frames(22);  // 1.5 s
  EXPECT_NEAR(t.localPosition().x, 2.5f, 1e-4f);
  // Three quarter turns make 270, which reads as -90.
  EXPECT_NEAR(ZAngle(q.localRotation()), -90.0f, 1e-3f);
  Frames(45);
  EXPECT_EQ(t.localPosition().x, 4.0f);
  EXPECT_NEAR(ZAngle(r.localRotation()), 0.0f, 1e-3f);
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
  eng::Transform& t = Make();
  Timeline log;
  auto h = Tween::Scale(t, 2.0f, 0.5f)
               .SetEase(Ease::Linear)
               .SetLoops(-1, LoopType::Yoyo)
               .OnComplete(log.Mark("done"))
               .OnKill(log.Mark("kill"));
  EXPECT_TRUE(std::isinf(h.Duration()));
  EXPECT_EQ(h.Loops(), -1);
  Frames(300 + 8);  // 10 s of loops, then a quarter of a loop
  EXPECT_TRUE(h.IsActive());
  EXPECT_TRUE(eng::Tweens::IsTweening(t));
  // 308 frames hold 20 loops of 15 frames, with 8 left over. 20 is even, so the yoyo is on its way
  // forward.
  EXPECT_EQ(h.CompletedLoops(), 20);
  EXPECT_NEAR(t.localScale().x, 1.0f + 8.0f / 15.0f, 1e-3f);
  // An endless tween has no total to measure against, so even the default form gives the fraction
  // of the current loop.
  EXPECT_NEAR(h.ElapsedPercentage(), 8.0f / 15.0f, 1e-3f);
  h.Kill();
  // Killing runs the kill callback and not the completion one.
  EXPECT_EQ(log.Joined(), "kill@308");
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, CompletingAnEndlessYoyoEndsOnTheEndValue) {
  eng::Transform& t = Make();
  Timeline log;
  auto h = Tween::Scale(t, 2.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete(log.Mark("done"));
  // Loops are 15 frames long, so frame 20 is in the second one, heading back to 1. Complete must
  // still choose the end value 2 over the end of that backward loop.
  Frames(20);  // in a backward loop
  EXPECT_LT(t.localScale().x, 2.0f);
  h.Complete();
  EXPECT_EQ(t.localScale().x, 2.0f);
  EXPECT_EQ(log.Joined(), "done@20");
  EXPECT_FALSE(h.IsActive());
}

// The delay takes 15 frames, then the loops end on frames 45 and 75. If the delay came back before
// each loop, the second step would fall on frame 90.
TEST_F(TweenTest, DelayComesOnceBeforeTheFirstLoop) {
  eng::Transform& t = Make();
  Timeline log;
  auto h = Tween::LocalMoveX(t, 1, 1)
               .SetDelay(0.5f)
               .SetLoops(2)
               .OnStart(log.Mark("start"))
               .OnStepComplete(log.Mark("step"))
               .OnComplete(log.Mark("done"));
  Frames(10);
  EXPECT_EQ(t.localPosition().x, 0.0f);
  EXPECT_NEAR(h.ElapsedDelay(), 10.0f / 30.0f, 1e-5f);
  EXPECT_TRUE(h.IsPlaying()) << "waiting in the delay counts as playing";
  Frames(70);
  EXPECT_EQ(log.Joined(), "start@15 step@45 step@75 done@75");
}

// A loop of no length would spin forever inside one update: it plays once.
TEST_F(TweenTest, EndlessLoopsOfNothingPlayOnceInsteadOfHanging) {
  Timeline log;
  Tween::Delay(0).SetLoops(-1).OnComplete(log.Mark("tween"));
  // A sequence with nothing but a callback has no length either, so it needs the same guard as the
  // empty delay. Each of the two logs its own warning.
  Tween::Sequence().AppendCallback(log.Mark("step")).SetLoops(-1).OnComplete(log.Mark("sequence"));
  Frames(3);
  EXPECT_EQ(log.Joined(), "tween@1 step@1 sequence@1");
  EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "plays once"), 2) << logs.Dump();
}

TEST_F(TweenTest, ManyShortLoopsInOneFrameStayBounded) {
  eng::Transform& t = Make();
  int steps = 0, seqSteps = 0;
  // One frame of 1/30 s holds about 33 of these loops, and about 333 passes of the sequence below,
  // so only the sequence would go beyond the limit.
  auto h = Tween::LocalMoveX(t, 1, 0.001f).SetLoops(-1).OnStepComplete([&] { ++steps; });
  auto s = Tween::Sequence().AppendInterval(0.0001f).AppendCallback([&] { ++seqSteps; }).SetLoops(-1);
  Frame();
  EXPECT_TRUE(h.IsActive());
  EXPECT_TRUE(s.IsActive());
  EXPECT_GT(steps, 0);
  EXPECT_LE(steps, 64);
  EXPECT_GT(seqSteps, 0);
  EXPECT_LE(seqSteps, 65);
  EXPECT_NEAR(h.Elapsed(), 1.0f / 30.0f, 1e-4f) << "time is not lost, only step callbacks are capped";
}

}  // namespace
}  // namespace tween_test
