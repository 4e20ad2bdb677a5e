/*
 * Checks the easing curves as plain functions of time, with no tweens or frames involved. The
 * tests build on each other: the end points and clamping of every built-in curve, then single
 * values worked out by hand, then the relations between the in, out and in-out forms of a family,
 * and last the shape of the curves that overshoot or bounce. A wrong constant that passes one of
 * these checks is likely to fail another. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "eng/core/math.h"
#include "eng/tween/ease.h"

using eng::Ease;
using eng::EvaluateEase;

namespace {

// Lets the loop below walk the curves by number, which needs the built-in ones to be numbered from
// 0 without gaps up to kBuiltInEaseCount.
Ease At(int i) { return static_cast<Ease>(i); }

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i < eng::kBuiltInEaseCount; ++i) {
    SCOPED_TRACE(eng::EaseName(At(i)));
    EXPECT_NEAR(EvaluateEase(At(i), 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(EvaluateEase(At(i), 1.0f), 1.0f, 1e-6f);
    // Time outside [0, 1] is clamped, so a late or early sample never runs away.
    EXPECT_NEAR(EvaluateEase(At(i), -0.5f), 0.0f, 1e-6f);
    EXPECT_NEAR(EvaluateEase(At(i), 1.5f), 1.0f, 1e-6f);
  }
}

TEST(Ease, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The expected values come from the formulas. InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125,
  // InExpo at 0.5 is 2^-5 = 1/32, and OutBounce at 0.5 is 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75 =
  // 0.765625.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuint, 0.5f, 1.0f - 0.03125f},
      {Ease::InSine, 0.5f, 1.0f - std::cos(eng::kPi / 4.0f)},
      {Ease::OutSine, 1.0f / 3.0f, 0.5f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InExpo, 0.5f, 1.0f / 32.0f},
      {Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
      {Ease::InOutExpo, 0.5f, 0.5f},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      // OutBack at the midpoint: 1 + 2.70158 * (-1/8) + 1.70158 * (1/4).
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
      {Ease::InOutBounce, 0.5f, 0.5f},
      // OutElastic crosses 1 at t = p/4 and peaks at 1 + 2^-1.5 at t = p/2.
      {Ease::OutElastic, 0.075f, 1.0f},
      {Ease::OutElastic, 0.15f, 1.0f + std::pow(2.0f, -1.5f)},
      {Ease::InOutElastic, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(eng::EaseName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f);
  }
}

// Out(t) = 1 - In(1 - t), and each InOut is In squeezed into the first half
// and mirrored: this catches a sign or factor slip in any of the formulas.
TEST(Ease, OutMirrorsInAndInOutJoinsThem) {
  struct Family {
    Ease in, out, inOut;
    // False for Back and Elastic, whose in-out form is not the in curve at half size; for them
    // only the symmetry is checked.
    bool inOutIsHalfIn;
  };
  const Family families[] = {
      {Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
      {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
      {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true},
      {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, true},
      {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
      {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true},
      {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
      {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
      {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true},
  };
  for (const Family& f : families) {
    SCOPED_TRACE(eng::EaseName(f.in));
    // The ends are left out, as the first test covers them.
    for (int k = 1; k < 20; ++k) {
      float t = k / 20.0f;
      EXPECT_NEAR(EvaluateEase(f.out, t), 1.0f - EvaluateEase(f.in, 1.0f - t), 1e-5f) << "t=" << t;
      // Points at equal distance from the middle must add up to 1, which also fixes the value at t
      // = 0.5 to 0.5.
      EXPECT_NEAR(EvaluateEase(f.inOut, t) + EvaluateEase(f.inOut, 1.0f - t), 1.0f, 1e-5f) << "t=" << t;
      if (f.inOutIsHalfIn && t < 0.5f) {
        // For InOutQuad at 0.25 this compares 0.125 with InQuad(0.5) / 2 = 0.25 / 2.
        EXPECT_NEAR(EvaluateEase(f.inOut, t), EvaluateEase(f.in, 2.0f * t) / 2.0f, 1e-5f) << "t=" << t;
      }
    }
  }
}

TEST(Ease, OvershootAndBounceShapes) {
  // The bounce limits start at the wrong ends, 1 for the minimum and 0 for the maximum, so that
  // the samples have to move them.
  float maxOutBack = 0, minInBack = 0, maxOutElastic = 0, bounceMin = 1, bounceMax = 0;
  for (int k = 0; k <= 1000; ++k) {
    float t = k / 1000.0f;
    maxOutBack = std::max(maxOutBack, EvaluateEase(Ease::OutBack, t));
    minInBack = std::min(minInBack, EvaluateEase(Ease::InBack, t));
    maxOutElastic = std::max(maxOutElastic, EvaluateEase(Ease::OutElastic, t));
    bounceMin = std::min(bounceMin, EvaluateEase(Ease::OutBounce, t));
    bounceMax = std::max(bounceMax, EvaluateEase(Ease::OutBounce, t));
  }
  // Out-back tops out about 10% past the end (the pop-in of popups).
  EXPECT_NEAR(maxOutBack, 1.1f, 0.01f);
  // The mirror image of out-back: it dips below zero by about as much as the other goes past 1.
  EXPECT_LT(minInBack, -0.09f);
  // The peak is 1 + 2^-1.5, about 1.354, so 1.3 leaves some room.
  EXPECT_GT(maxOutElastic, 1.3f);
  EXPECT_GE(bounceMin, 0.0f);
  EXPECT_LE(bounceMax, 1.0f + 1e-6f);
  // A larger overshoot goes further.
  EXPECT_GT(EvaluateEase(Ease::OutBack, 0.6f, 3.0f), EvaluateEase(Ease::OutBack, 0.6f));
}

}  // namespace
