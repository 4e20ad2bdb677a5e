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
#include "eng/scene/settings.h"

namespace eng {
class Rigidbody2D;
class Transform;
}  // namespace eng

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct Mover_SetRigidbodyVelocitySettings {
  eng::Vec3 direction{1, 0, 0};
  float moveSpeed = 1;
  float speedDeviation = 0;
};

class Mover_SetRigidbodyVelocity : public eng::WithSettings<eng::Component, Mover_SetRigidbodyVelocitySettings> {
public:
  Mover_SetRigidbodyVelocity() { wantsUpdates_ = false; }

  void Move();

  // The (x, y) of normalized(direction) × (moveSpeed + d), d uniform in
  // [-speedDeviation, speedDeviation]. Shared by every launching mover.
  static eng::Vec2 LaunchVelocity(eng::Vec3 direction, float moveSpeed, float speedDeviation);
  // The body on `owner`'s object set to that velocity; the body, or nullptr
  // after an error naming the object.
  static eng::Rigidbody2D* Launch(const eng::Component& owner, eng::Vec3 direction, float moveSpeed,
                                  float speedDeviation);

protected:
  void Start() override { Move(); }
};

// What an instance of a template inherits (eng/scene/settings.h).
struct Mover_SetRigidbodyVelocityTowardSettings {
  float moveSpeed = 1;
  float speedDeviation = 0;
};

class Mover_SetRigidbodyVelocityToward
    : public eng::WithSettings<eng::Component, Mover_SetRigidbodyVelocityTowardSettings> {
public:
  Mover_SetRigidbodyVelocityToward() { wantsUpdates_ = false; }

  eng::Handle<eng::Transform> target;

  void Move();

protected:
  void Start() override { Move(); }
};

}  // namespace nautilo
