/*
 * Converts between vectors and degrees and measures signed angles and point-to-line distances.
 */
#include "game/core/velmo_math.h"

#include <algorithm>
#include <cmath>

#include "eng/core/error.h"

namespace Velmo::Math {

float VelmoMath::VectorToAngle(eng::Vec2 v) {
  const float length = v.Length();
  if (length < 1e-15f) return 0.0f;
  // Rounding can push the ratio just past 1, where acos gives NaN, hence the clamp. acos covers
  // only 0 to 180, so (0, -2) yields 90 and is mirrored to 270 below.
  const float angle = std::acos(std::clamp(v.x / length, -1.0f, 1.0f)) * eng::kRad2Deg;
  if (v.y >= 0) return angle;
  // Just below the +x axis 360 - tiny rounds to 360, which is outside the range.
  const float mirrored = 360.0f - angle;
  return mirrored >= 360.0f ? 0.0f : mirrored;
}

eng::Vec2 VelmoMath::AngleToVector(float angleInDegree) {
  const float a = angleInDegree * eng::kDeg2Rad;
  return {std::cos(a), std::sin(a)};
}

float VelmoMath::ClockwiseAngle(eng::Vec2 p, eng::Vec2 q) {
  // Cross product over dot product: p (1, 0) and q (0, 1) give atan2(1, 0), so 90.
  return std::atan2(p.x * q.y - p.y * q.x, p.x * q.x + p.y * q.y) * eng::kRad2Deg;
}

float VelmoMath::DistancePointToLine(eng::Vec3 line, eng::Vec2 point) {
  const float norm = std::sqrt(line.x * line.x + line.y * line.y);
  if (norm == 0.0f)
    throw eng::ArgumentError("DistancePointToLine: (a, b) of the line a*x + b*y + c = 0 must not both be 0");
  // Line (3, 4, -10) and point (0, 0): 10 / 5 = 2.
  return std::fabs(line.x * point.x + line.y * point.y + line.z) / norm;
}

}  // namespace Velmo::Math
