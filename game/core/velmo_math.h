#pragma once
// VelmoMath: angle and distance helpers of 2D play. Angles are in degrees,
// measured counter-clockwise from +x.
// Pure functions, no state; any thread.
#include "eng/core/math.h"

namespace Velmo::Math {

class VelmoMath {
public:
  VelmoMath() = delete;

  // Angle of the vector from +x, in [0, 360); 0 for the zero vector.
  static float VectorToAngle(eng::Vec2 vector);
  // The unit vector (cos a, sin a).
  static eng::Vec2 AngleToVector(float angleInDegree);
  // Signed angle from p to q in [-180, 180], positive counter-clockwise.
  static float ClockwiseAngle(eng::Vec2 p, eng::Vec2 q);
  // Distance from `point` to the line a*x + b*y + c = 0 given as (a, b, c).
  // Throws ArgumentError when a and b are both 0 (that is no line).
  static float DistancePointToLine(eng::Vec3 line, eng::Vec2 point);
};

}  // namespace Velmo::Math
