/*
 * Launches the fish through the shared Mover_SetRigidbodyVelocity helper, then each frame derives
 * its rotation from the body's velocity and checks its height against the start.
 */
#include "game/presentation/mover_fish.h"

#include <cmath>

#include "eng/core/random.h"
#include "eng/physics/physics.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"
#include "eng/scene/world.h"
#include "game/presentation/mover_set_rigidbody_velocity.h"

namespace nautilo {

void Mover_Fish::Start() {
  const float u = eng::Random::Current().Range(-1.0f, 1.0f);
  body_ = Mover_SetRigidbodyVelocity::Launch(*this, {u, 2, 0}, moveSpeed, speedDeviation);
  startHeight_ = transform().position().y;
  if (u < 0) {
    // A leftward heading lies beyond 90 degrees (u = -1 gives about 117), which would turn the
    // picture over; the negated y scale turns it back.
    eng::Vec3 s = transform().localScale();
    s.y = -s.y;
    transform().set_localScale(s);
  }
}

void Mover_Fish::Update() {
  if (isDead && isDead()) return;
  if (eng::Rigidbody2D* body = body_.get()) {
    const eng::Vec2 v = body->velocity();
    transform().set_rotation(eng::Quat::EulerZ(std::atan2(v.y, v.x) * eng::kRad2Deg));
  }
  if (transform().position().y < startHeight_) eng::Destroy(&gameObject());
}

}  // namespace nautilo
