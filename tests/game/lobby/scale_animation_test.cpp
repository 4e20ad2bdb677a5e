// ScaleAnimation: the breathing pulse of the carousels' side animals.
#include <gtest/gtest.h>

#include "eng/scene/game_object.h"
#include "eng/tween/tweens.h"
#include "game/core/scale_animation.h"
#include "lobby_fixture.h"

namespace {

using nautilo::ScaleAnimation;

class ScaleAnimationTest : public lobby_test::LobbyTest {
protected:
  ScaleAnimation& Make(bool playOnAwake) {
    eng::GameObject* go = eng::GameObject::Create("Pulse");
    // Set before the component wakes, because the scale found then becomes originScale, the base
    // of the pulse.
    go->transform().set_localScale({2, 2, 1});
    // Kept inactive until the settings are in, since playOnAwake acts during activation.
    go->SetActive(false);
    auto* pulse = go->AddComponent<ScaleAnimation>();
    pulse->playOnAwake = playOnAwake;
    pulse->targetScale = 1.5f;
    pulse->animTime = 0.5f;
    go->SetActive(true);
    pulse_ = pulse;
    return *pulse;
  }
  float X() { return pulse_->transform().localScale().x; }

  eng::Handle<ScaleAnimation> pulse_;
};

TEST_F(ScaleAnimationTest, PulsesFromTheScaleItWasMadeWithAndBack) {
  ScaleAnimation& pulse = Make(false);
  EXPECT_EQ(pulse.originScale, eng::Vec3(2, 2, 1));
  Frames(5);
  EXPECT_FALSE(pulse.IsPlaying());
  EXPECT_EQ(X(), 2);

  pulse.Play();
  pulse.Play();  // never two pulses at once
  Frames(15);    // 0.5 s: at the top
  // animTime is the time of one way: 15 frames of 1/30 s reach the top, 2 * 1.5 = 3. The z axis
  // grows by the same factor, from 1 to 1.5.
  EXPECT_NEAR(X(), 3, 0.01f);
  EXPECT_NEAR(pulse_->transform().localScale().z, 1.5f, 0.01f);
  Frames(15);  // and back
  EXPECT_NEAR(X(), 2, 0.01f);
  Frames(8);
  const float mid = X();
  // 8 of 15 frames into the second rise, which also shows that the pulse repeats. The wide range
  // leaves the easing open.
  EXPECT_GT(mid, 2.1f);
  EXPECT_LT(mid, 3);

  pulse.Pause();
  Frames(10);
  EXPECT_EQ(X(), mid) << "paused where it was";
  // A paused pulse still counts as playing; only Stop ends it.
  EXPECT_TRUE(pulse.IsPlaying());

  pulse.Resume();
  Frames(1);
  EXPECT_LT(X(), 2.2f) << "resumed from the start";
  Frames(14);
  EXPECT_NEAR(X(), 3, 0.01f);

  pulse.Stop();
  // Checked without a frame in between: Stop itself puts the scale back.
  EXPECT_EQ(pulse_->transform().localScale(), pulse.originScale);
  Frames(10);
  EXPECT_EQ(pulse_->transform().localScale(), pulse.originScale);
  EXPECT_FALSE(pulse.IsPlaying());
}

TEST_F(ScaleAnimationTest, PlayOnAwakeStartsAtCreation) {
  ScaleAnimation& pulse = Make(true);
  EXPECT_TRUE(pulse.IsPlaying());
  Frames(15);
  EXPECT_NEAR(X(), 3, 0.01f);
  eng::Destroy(&pulse_->gameObject());
  Frames(2);
  // This counts the tweens of the whole engine, so nothing else in the test may leave one running.
  EXPECT_EQ(eng::Tweens::TweenCount(), 0) << "the pulse ends with its object";
}

}  // namespace
