#pragma once
// Physics launches. Mover_SetRigidbodyVelocity sets its object's 2D rigid
// body moving along `direction`; Mover_SetRigidbodyVelocityToward toward
// `target` (where the target is at the moment of the launch). The speed is
// moveSpeed varied uniformly by ± speedDeviation (global random stream).
// Both launch on their first frame, and again at each Move(); gravity, drag
// and collisions do the rest. Without a Rigidbody2D a launch logs an error
// and does nothing. Main thread only.
#include "eng/core/math.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"

namespace eng {
class Rigidbody2D;
class Transform;
}  // namespace eng

namespace nautilo {

class Mover_SetRigidbodyVelocity : public eng::Component {
public:
  Mover_SetRigidbodyVelocity() { wantsUpdates_ = false; }

  eng::Vec3 direction{1, 0, 0};
  float moveSpeed = 1;
  float speedDeviation = 0;

  void Move();

  // The (x, y) of normalized(direction) × (moveSpeed + d), d uniform in
  // [-speedDeviation, speedDeviation]. Shared by every launching mover.
  static eng::Vec2 LaunchVelocity(eng::Vec3 direction, float moveSpeed, float speedDeviation);
  // The body on `owner`'s object set to that velocity; the body, or nullptr
  // after an error naming the object.
  static eng::Rigidbody2D* Launch(const eng::Component& owner, eng::Vec3 direction, float moveSpeed,
                                  float speedDeviation);

  void CopySettingsFrom(const eng::Component& source) override;

protected:
  void Start() override { Move(); }
};

class Mover_SetRigidbodyVelocityToward : public eng::Component {
public:
  Mover_SetRigidbodyVelocityToward() { wantsUpdates_ = false; }

  eng::Handle<eng::Transform> target;
  float moveSpeed = 1;
  float speedDeviation = 0;

  void Move();

  void CopySettingsFrom(const eng::Component& source) override;

protected:
  void Start() override { Move(); }
};

}  // namespace nautilo
