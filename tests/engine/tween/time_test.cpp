// Game time versus real time, and when a tween made mid-frame starts moving.
#include "tween_fixture.h"

namespace tween_test {
namespace {

using eng::Ease;
using eng::Time;
namespace Tween = eng::Tween;

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweensButNotRealTimeOnes) {
  eng::Transform& game = Make("game");
  eng::Transform& real = Make("real");
  Timeline log;
  Tween::LocalMoveX(game, 10, 1).SetEase(Ease::Linear);
  Tween::LocalMoveX(real, 10, 1).SetEase(Ease::Linear).SetUpdate(true);
  Tween::DelayedCall(0.5f, log.Mark("game delay"));
  Tween::Delay(0.5f).SetUpdate(true).OnComplete(log.Mark("real delay"));
  Frames(6);
  Time::setTimeScale(0);
  Frames(30);
  EXPECT_NEAR(game.localPosition().x, 2.0f, 1e-4f) << "paused game";
  EXPECT_EQ(real.localPosition().x, 10.0f);
  EXPECT_EQ(log.Joined(), "real delay@15");
  Time::setTimeScale(1);
  Frames(24);
  EXPECT_EQ(game.localPosition().x, 10.0f);
  EXPECT_EQ(log.Joined(), "real delay@15 game delay@45");
}

TEST_F(TweenTest, HalfTimeScaleTakesTwiceAsLong) {
  eng::Transform& t = Make();
  Time::setTimeScale(0.5f);
  auto h = Tween::LocalMoveX(t, 1, 1);
  Frames(59);
  EXPECT_TRUE(h.IsActive());
  Frame();
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(t.localPosition().x, 1.0f);
}

TEST_F(TweenTest, ATweenMadeInUpdateStartsThatFrameAndMovesFromTheNext) {
  eng::Transform& t = Make("t", {3, 0, 0});
  Timeline log;
  Hook* hook = t.gameObject().AddComponent<Hook>();
  hook->onUpdate = [&] {
    if (Time::frameCount() == 4)
      Tween::LocalMoveX(t, 6, 0.1f).SetEase(Ease::Linear).OnStart(log.Mark("start")).OnComplete(log.Mark("done"));
  };
  Frames(4);
  EXPECT_EQ(t.localPosition().x, 3.0f);
  Frame();
  EXPECT_NEAR(t.localPosition().x, 4.0f, 1e-4f);
  Frames(3);
  EXPECT_EQ(log.Joined(), "start@4 done@7");
  EXPECT_EQ(t.localPosition().x, 6.0f);
}

// The start value is read when the tween starts, not when it is made:
// a delayed move starts from wherever the object is by then.
TEST_F(TweenTest, StartValueIsReadWhenTheTweenStarts) {
  eng::Transform& t = Make();
  Tween::LocalMoveX(t, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
  Frames(10);
  t.set_localPosition({5, 0, 0});
  Frames(5 + 15);
  EXPECT_NEAR(t.localPosition().x, 7.5f, 1e-4f);
}

}  // namespace
}  // namespace tween_test
