/*
 * Checks VelmoMath's angle and distance helpers against tables of worked values, with angles in
 * degrees and small tolerances for float rounding.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "eng/core/error.h"
#include "game/core/velmo_math.h"

namespace {

using Velmo::Math::VelmoMath;

TEST(VelmoMathTest, VectorToAngleGoesCounterClockwiseFromPlusXWithinZeroTo360) {
  struct Case {
    eng::Vec2 v;
    float degrees;
  };
  const Case cases[] = {
      {{1, 0}, 0},
      {{3, 3}, 45},
      {{0, 2}, 90},
      {{-1, 1}, 135},
      {{-5, 0}, 180},
      {{-1, -1}, 225},
      {{0, -0.5f}, 270},
      {{1, -1}, 315},
      {{1, -1e-7f}, 0},
      {{0, 0}, 0},
      {{std::sqrt(3.0f), 1}, 30},
      {{1, -std::sqrt(3.0f)}, 300},
  };
  for (const Case& c : cases) {
    const float a = VelmoMath::VectorToAngle(c.v);
    EXPECT_NEAR(a, c.degrees, 1e-3f) << "(" << c.v.x << ", " << c.v.y << ")";
    EXPECT_GE(a, 0.0f);
    // The upper bound is exclusive. For (1, -1e-7) the raw angle is about -0.0000057 degrees, and
    // adding 360 rounds to exactly 360 in float, so the result has to come out as 0.
    EXPECT_LT(a, 360.0f);
  }
}

TEST(VelmoMathTest, AngleToVectorIsTheUnitVectorAndInvertsVectorToAngle) {
  struct Case {
    float degrees;
    eng::Vec2 v;
  };
  // Input outside 0 to 360 is accepted: -90 gives the same vector as 270, and 450 the same as 90.
  for (Case c : {Case{0, {1, 0}}, Case{90, {0, 1}}, Case{180, {-1, 0}}, Case{270, {0, -1}}, Case{-90, {0, -1}},
                 Case{60, {0.5f, std::sqrt(3.0f) / 2}}, Case{450, {0, 1}}}) {
    const eng::Vec2 v = VelmoMath::AngleToVector(c.degrees);
    EXPECT_NEAR(v.x, c.v.x, 1e-5f) << c.degrees;
    EXPECT_NEAR(v.y, c.v.y, 1e-5f) << c.degrees;
  }
  // 7.5 is exact in float, so the steps gather no error and the last angle is 352.5.
  for (float deg = 0; deg < 360; deg += 7.5f)
    EXPECT_NEAR(VelmoMath::VectorToAngle(VelmoMath::AngleToVector(deg)), deg, 2e-3f);
}

// Positive means counter-clockwise, whatever the name says: from (1, 0) to (0, 1) is +90 and the
// way back is -90. A half turn is +180.
TEST(VelmoMathTest, ClockwiseAngleIsTheSignedAngleFromPToQ) {
  struct Case {
    eng::Vec2 p, q;
    float degrees;
  };
  const Case cases[] = {
      {{1, 0}, {0, 1}, 90},  {{0, 1}, {1, 0}, -90},  {{1, 0}, {1, 0}, 0},     {{1, 0}, {-1, 0}, 180},
      {{1, 1}, {-1, 1}, 90}, {{2, 0}, {1, -1}, -45}, {{0, -1}, {-1, 0}, -90}, {{3, 0}, {-1, 1e-6f}, 180},
  };
  for (const Case& c : cases) EXPECT_NEAR(VelmoMath::ClockwiseAngle(c.p, c.q), c.degrees, 1e-3f);
}

// The distance is |a*x + b*y + c| / sqrt(a*a + b*b). For the line (2, 2, -4) and the origin that
// is 4 / sqrt(8), about 1.414.
TEST(VelmoMathTest, DistancePointToLine) {
  struct Case {
    eng::Vec3 line;  // a*x + b*y + c = 0
    eng::Vec2 point;
    float distance;
  };
  const Case cases[] = {
      {{0, 1, 0}, {5, 3}, 3},                 // y = 0
      {{1, 0, -2}, {-1, 7}, 3},               // x = 2
      {{3, 4, 0}, {3, 4}, 5},                 // through the origin, point along the normal
      {{1, -1, 0}, {2, 2}, 0},                // y = x, point on it
      {{2, 2, -4}, {0, 0}, std::sqrt(2.0f)},  // not normalised: x + y = 2
  };
  for (const Case& c : cases) EXPECT_NEAR(VelmoMath::DistancePointToLine(c.line, c.point), c.distance, 1e-5f);
  // With a and b both 0 there is no line and the divisor would be 0, so an error is expected
  // instead of a number.
  EXPECT_THROW(VelmoMath::DistancePointToLine({0, 0, 1}, {1, 1}), eng::ArgumentError);
}

}  // namespace
