/*
 * Drives a SmoothSlider through simulated frames of 1/30 s and checks how timed charges change the
 * slider's value. The fixture puts a slider and a gauge on one object and records how often, and
 * in which frame, the gauge reports full. A typical case sets a start value, adds charges, runs
 * frames and then reads the value, the full flag or the count. A charge with a positive time
 * advances frame by frame, so its result can be read only after enough frames have run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "eng/core/time.h"
#include "eng/scene/game_object.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/slider.h"
#include "game/presentation/smooth_slider.h"
#include "widget_fixture.h"

namespace {

using nautilo::SmoothSlider;
using widget_test::WidgetTest;

class SmoothSliderTest : public WidgetTest {
protected:
  SmoothSliderTest() {
    auto* go = eng::GameObject::Create("gauge", nullptr, std::make_unique<eng::RectTransform>());
    slider = go->AddComponent<eng::Slider>();
    slider->set_maxValue(1);
    gauge = go->AddComponent<SmoothSlider>();
    gauge->onFullCharged.Add([this] {
      ++fullCount;
      fullAtFrame = eng::Time::frameCount();
    });
  }
  eng::Slider* slider = nullptr;
  SmoothSlider* gauge = nullptr;
  int fullCount = 0;
  int fullAtFrame = -1;
};

TEST_F(SmoothSliderTest, FillsTheLastTenthInAboutAThirdOfASecondAndReportsFullOnce) {
  gauge->SetValue(0.9f);
  int startFrame = 0;
  InNextFrame([&] {
    // Taken in the same Update that adds the charge, so the span below starts with the charge's
    // own frame.
    startFrame = eng::Time::frameCount();
    gauge->AddProgress(0.3f, 1);  // 0.3 per second: 0.1 takes 1/3 s
  });
  Frames(30);
  EXPECT_EQ(fullCount, 1);
  EXPECT_TRUE(gauge->IsFullCharged());
  EXPECT_FLOAT_EQ(gauge->Value(), 1.0f);
  // 10 steps of 1/30 s (one more when the float sum falls just short).
  const int frames = fullAtFrame - startFrame + 1;
  // Both end frames count, hence the + 1 above: 0.3 per second is 0.01 a frame, and 0.1 needs ten
  // of those.
  EXPECT_GE(frames, 10);
  EXPECT_LE(frames, 11);
  EXPECT_FLOAT_EQ(gauge->GetChargedRatio(), 1.0f);
}

TEST_F(SmoothSliderTest, AFullGaugeIgnoresMoreProgressUntilReset) {
  gauge->SetValue(1);
  gauge->AddProgress(-0.5f, 0.5f);  // ignored too: the gauge is full
  Frames(30);
  EXPECT_FLOAT_EQ(gauge->Value(), 1.0f);
  EXPECT_EQ(fullCount, 0);

  gauge->ResetValue();
  EXPECT_FLOAT_EQ(gauge->Value(), 0.0f);
  gauge->AddProgress(0.5f, 0.5f);
  Frames(30);
  EXPECT_EQ(gauge->Value(), 0.5f);
  EXPECT_FALSE(gauge->IsFullCharged());
}

// Frame shares of 1/30 s do not sum to the amount in floats: each charge
// still lands on exactly its amount, and on the maximum when it reaches it.
TEST_F(SmoothSliderTest, AChargeLandsExactlyOnItsAmount) {
  const struct {
    float max, start, add, time, end;
    bool full;
  } cases[] = {
      {20, 15, 5, 1, 20, true},                                  // fell short at 19.9999981
      {20, 0, 5, 0.7f, 5, false}, {20, 10, -3, 0.7f, 7, false},  // drained 3.33
      {10, 5, -5, 1, 0, false},   {1, 0.3f, 0.7f, 0.45f, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.add) + " over " + std::to_string(c.time));
    slider->set_maxValue(c.max);
    // SetValue has to lift the full state too: the first row ends full at 20, and the second
    // charges the same gauge again from 0.
    gauge->SetValue(c.start);
    fullCount = 0;
    gauge->AddProgress(c.add, c.time);
    Frames(60);
    EXPECT_EQ(gauge->Value(), c.end);
    EXPECT_EQ(gauge->IsFullCharged(), c.full);
    EXPECT_EQ(fullCount, c.full ? 1 : 0);
  }
}

TEST_F(SmoothSliderTest, ChargesSideBySideLandOnTheirSum) {
  slider->set_maxValue(20);
  gauge->SetValue(3);
  gauge->AddProgress(5, 1);
  Frames(7);
  gauge->AddProgress(4, 0.7f);
  gauge->AddProgress(-1.3f, 0.35f);
  Frames(60);
  EXPECT_FLOAT_EQ(gauge->Value(), 10.7f);
  // The three add 10.5 to 10.7. That would make 21.2, so the value stops at the maximum of 20 and
  // full is reported once.
  for (int i = 0; i < 3; ++i) gauge->AddProgress(3.5f, 0.4f);
  Frames(60);
  EXPECT_EQ(gauge->Value(), 20.0f);
  EXPECT_EQ(fullCount, 1);
}

TEST_F(SmoothSliderTest, ReachingFullCancelsEveryPendingCharge) {
  gauge->AddProgress(0.6f, 1);
  gauge->AddProgress(0.6f, 1);  // together 1.2 per second
  Frames(60);
  EXPECT_EQ(fullCount, 1);
  gauge->ResetValue();
  Frames(30);
  // Had either charge survived, the value would be climbing again.
  EXPECT_FLOAT_EQ(gauge->Value(), 0.0f);
  EXPECT_EQ(fullCount, 1);
}

TEST_F(SmoothSliderTest, DrainingStopsAtZeroAndEndsTheOtherCharges) {
  gauge->SetValue(0.5f);
  // Together the two fall by 1.9 per second, so 0.5 is used up after about 0.26 s, when the filler
  // still has more than 1.7 s to run.
  gauge->AddProgress(-1.0f, 0.5f);  // 2 per second down
  gauge->AddProgress(0.2f, 2.0f);   // 0.1 per second up, slower
  Frames(30);
  EXPECT_FLOAT_EQ(gauge->Value(), 0.0f);
  Frames(30);
  EXPECT_FLOAT_EQ(gauge->Value(), 0.0f);  // the slow filler was stopped with it
  EXPECT_EQ(fullCount, 0);
}

TEST_F(SmoothSliderTest, ZeroTimeAppliesTheChangeAtOnce) {
  gauge->SetValue(0.25f);
  // No frame runs before the checks: a time of zero or less applies the whole amount inside the
  // call, and full is reported there as well.
  gauge->AddProgress(0.5f, 0);
  EXPECT_FLOAT_EQ(gauge->Value(), 0.75f);
  EXPECT_FALSE(std::isnan(gauge->Value()));
  gauge->AddProgress(-0.25f, -1);
  EXPECT_FLOAT_EQ(gauge->Value(), 0.5f);
  gauge->AddProgress(0.5f, 0);
  EXPECT_TRUE(gauge->IsFullCharged());
  EXPECT_EQ(fullCount, 1);
  Frames(5);
  EXPECT_EQ(fullCount, 1);
}

TEST_F(SmoothSliderTest, AChargeStandsStillWhileTheGameIsPaused) {
  gauge->AddProgress(0.5f, 1);
  Frames(6);
  const float before = gauge->Value();
  eng::Time::setTimeScale(0);
  Frames(30);
  EXPECT_FLOAT_EQ(gauge->Value(), before);
  eng::Time::setTimeScale(1);
  // About 0.1 was charged before the pause; the other 0.4 needs 24 of these 30 frames.
  Frames(30);
  EXPECT_NEAR(gauge->Value(), 0.5f, 0.04f);
}

TEST_F(SmoothSliderTest, WithoutASliderItSaysWhatIsMissing) {
  auto* bare = eng::GameObject::Create("bare")->AddComponent<SmoothSlider>();
  EXPECT_EQ(bare->Slider(), nullptr);
  EXPECT_THROW(bare->AddProgress(0.5f, 1), eng::ArgumentError);
}

}  // namespace
