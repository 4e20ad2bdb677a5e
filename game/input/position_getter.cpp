#include "game/input/position_getter.h"

#include "eng/core/random.h"
#include "game/core/velmo_extension_method.h"

namespace nautilo {

std::optional<eng::Vec3> PositionGetter_RandomPointInBounds::GetPosition() {
  const eng::Vec3 lo = _bounds.min(), hi = _bounds.max();
  eng::Random& random = eng::Random::Current();
  // Three statements: the order of the draws is part of what a seed repeats.
  const float x = random.Range(lo.x, hi.x);
  const float y = random.Range(lo.y, hi.y);
  const float z = random.Range(lo.z, hi.z);
  return eng::Vec3{x, y, z};
}

std::optional<eng::Vec3> PositionGetter_RandomPoints::GetPosition() {
  return VelmoExtensionMethod::SelectRandom(_points);
}

}  // namespace nautilo
