/*
 * Checks the math types and the random generator against values worked out by hand, or by undoing
 * an operation and comparing with the input. Rotations are in degrees. Results that pass through
 * trigonometry or a matrix inverse get a tolerance, while the lerp table uses float equality
 * within a few units in the last place.
 */
#include <gtest/gtest.h>

#include "eng/core/math.h"
#include "eng/core/random.h"

using namespace eng;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Quat, EulerZRoundTripsOverTheWholeCircle) {
  for (float deg : {0.f, 30.f, 90.f, 179.f, 180.f, 270.f, 359.f, -90.f, 450.f}) {
    // fmod keeps the sign of its input, so 360 is added and the remainder taken again: -90 becomes
    // 270, and 450 becomes 90.
    float expected = std::fmod(std::fmod(deg, 360.f) + 360.f, 360.f);
    EXPECT_NEAR(Quat::EulerZ(deg).EulerZ(), expected, 1e-3f) << deg;
  }
}

TEST(Quat, RotatesCounterClockwiseAboutZ) {
  ExpectNear(Quat::EulerZ(90).Rotate({1, 0, 0}), {0, 1, 0});
  ExpectNear(Quat::Euler(10, 20, 30).EulerAngles(), {10, 20, 30}, 1e-2f);
}

TEST(Mat4, TrsInverseUndoesTheTransformIncludingMirroring) {
  // The negative x scale mirrors the shape, so an inverse that assumed pure rotation or positive
  // scale would fail here.
  Mat4 m = Mat4::TRS({3, -2, 0}, Quat::EulerZ(37), {-2, 0.5f, 1});
  Vec3 p{1.5f, 4, 0};
  ExpectNear(m.InverseAffine().MultiplyPoint(m.MultiplyPoint(p)), p);
}

TEST(Mathf, LerpClampsLikeInverseLerpAndLerpUnclampedDoesNot) {
  struct Case {
    float a, b, t, lerp, unclamped;
  };
  // For 10 to 0 at t = 2, the clamped form stops at 0 while the unclamped one gives 10 + 2 * (0 -
  // 10) = -10.
  const Case cases[] = {
      {0, 10, 0, 0, 0},   {0, 10, 0.25f, 2.5f, 2.5f}, {0, 10, 1, 10, 10},  {0, 10, -0.5f, 0, -5}, {0, 10, 1.5f, 10, 15},
      {10, 0, 2, 0, -10}, {10, 0, -1, 10, 20},        {-4, 4, 0.5f, 0, 0}, {3, 3, 7, 3, 3},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(mathf::Lerp(c.a, c.b, c.t), c.lerp) << c.a << ".." << c.b << " at " << c.t;
    EXPECT_FLOAT_EQ(mathf::LerpUnclamped(c.a, c.b, c.t), c.unclamped) << c.a << ".." << c.b << " at " << c.t;
    // InverseLerp undoes the clamped Lerp whenever the ends differ.
    if (c.a != c.b) {
      EXPECT_FLOAT_EQ(mathf::InverseLerp(c.a, c.b, mathf::Lerp(c.a, c.b, c.t)), mathf::Clamp01(c.t));
    }
  }
}

TEST(Color, ParsesHexAndRejectsGarbage) {
  Color c;
  ASSERT_TRUE(Color::FromHex("#FF2841", c));
  EXPECT_NEAR(c.r, 1.0f, 1e-6f);
  EXPECT_NEAR(c.g, 0x28 / 255.0f, 1e-6f);
  EXPECT_NEAR(c.a, 1.0f, 1e-6f);
  Color before = c;
  EXPECT_FALSE(Color::FromHex("#12345", c));
  EXPECT_FALSE(Color::FromHex("#GG0000", c));
  // A failed parse must leave the output colour as it was.
  EXPECT_EQ(c, before);
}

TEST(Random, SameSeedSameStreamAndRangesHold) {
  Random a(42), b(42);
  for (int i = 0; i < 100; ++i) {
    int v = a.Range(3, 7);
    EXPECT_EQ(v, b.Range(3, 7));
    EXPECT_GE(v, 3);
    EXPECT_LT(v, 7);
    float f = a.Range(-1.0f, 2.0f);
    // b repeats each draw a makes, even with the result unused; skipping one would put the two
    // streams out of step on the next pass.
    b.Range(-1.0f, 2.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 2.0f);
    EXPECT_LE(a.InsideUnitCircle().Length(), 1.0f + 1e-6f);
    b.InsideUnitCircle();
  }
  // An empty integer range returns its lower bound, although the upper bound is otherwise
  // excluded.
  EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
