#pragma once
// BoxesMeet: whether two colliders' world boxes meet in x and y (touching
// edges count), the test both crab games use for "in reach". Depth is
// ignored: 2D colliders of different layers still meet.
#include "eng/core/math.h"

namespace nautilo {

constexpr bool BoxesMeet(const eng::Bounds& a, const eng::Bounds& b) {
  return a.min().x <= b.max().x && b.min().x <= a.max().x && a.min().y <= b.max().y && b.min().y <= a.max().y;
}

}  // namespace nautilo
