#pragma once
// RandomMoveInRange: roams a rectangle. Every changeMovePointTime seconds
// it picks a new point in randomMoveArea (world units; depth 0) and heads
// there at moveSpeed, turning rotateRoot to face the way (upright when the
// point is to the right, turned 180 degrees about y when to the left). It
// stops when it reaches the point and waits for the next one. A chapter
// holds it still with stopRandomMove. Game time; global random stream.
// Main thread only.
#include "eng/core/math.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"

namespace eng {
class Transform;
}

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct RandomMoveInRangeSettings {
  eng::Rect randomMoveArea{-1, -1, 2, 2};
  // Seconds per target.
  float changeMovePointTime = 2;
  float moveSpeed = 1;
  bool stopRandomMove = false;
  // Count-down to the next target; at 0 the first frame picks one.
  float moveTime = 0;
};

class RandomMoveInRange : public eng::WithSettings<eng::Component, RandomMoveInRangeSettings> {
public:
  eng::Handle<eng::Transform> rotateRoot;

  eng::Vec3 targetPoint() const { return target_; }

protected:
  void Update() override;

private:
  eng::Vec3 target_{};
};

}  // namespace nautilo
