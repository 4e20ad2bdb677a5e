#include <gtest/gtest.h>

#include <cmath>
#include <memory>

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
    startFrame = eng::Time::frameCount();
    gauge->AddProgress(0.3f, 1);  // 0.3 per second: 0.1 takes 1/3 s
  });
  Frames(30);
  EXPECT_EQ(fullCount, 1);
  EXPECT_TRUE(gauge->IsFullCharged());
  EXPECT_FLOAT_EQ(gauge->Value(), 1.0f);
  // 10 steps of 1/30 s (one more when the float sum falls just short).
  const int frames = fullAtFrame - startFrame + 1;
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
  EXPECT_NEAR(gauge->Value(), 0.5f, 0.05f);  // may overshoot by up to one frame's share
  EXPECT_FALSE(gauge->IsFullCharged());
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
  Frames(30);
  EXPECT_NEAR(gauge->Value(), 0.5f, 0.04f);
}

TEST_F(SmoothSliderTest, WithoutASliderItSaysWhatIsMissing) {
  auto* bare = eng::GameObject::Create("bare")->AddComponent<SmoothSlider>();
  EXPECT_EQ(bare->Slider(), nullptr);
  EXPECT_THROW(bare->AddProgress(0.5f, 1), eng::ArgumentError);
}

}  // namespace
