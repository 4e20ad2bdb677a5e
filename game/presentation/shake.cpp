/*
 * Places the object relative to a stored origin, not to its last position, so the jitter never
 * adds up to a drift. ShakeObj only sets the time; Update spends it and then restores the origin.
 */
#include "game/presentation/shake.h"

#include <limits>

#include "eng/core/random.h"
#include "eng/core/time.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"

namespace nautilo {

void Shake::Awake() { origin_ = transform().position(); }

void Shake::ShakeObjAtCurrentPosition(float time) {
  origin_ = transform().position();
  ShakeObj(time);
}

void Shake::Update() {
  const float dt = eng::Time::deltaTime();
  // A frame without game time (paused) leaves the object where it is.
  if (dt < std::numeric_limits<float>::denorm_min()) return;
  if (shakeTime_ > 0) {
    const eng::Vec2 jitter = eng::Random::Current().InsideUnitCircle() * shakeAmount;
    transform().set_position(origin_ + eng::Vec3(jitter, 0));
    // Taken off after the move, so the frame that uses up the time still jitters and the next one
    // with game time returns the object.
    shakeTime_ -= dt;
  } else {
    shakeTime_ = 0;
    transform().set_position(origin_);
  }
}

nautilo::Shake& ShakeExtension::Shake(eng::Transform& transform, float time) {
  nautilo::Shake* shake = transform.gameObject().GetComponent<nautilo::Shake>();
  if (!shake) shake = transform.gameObject().AddComponent<nautilo::Shake>();
  // Replaces the remaining time and does not add to it: 0.3 s left and a call with 1 gives 1 s.
  shake->ShakeObj(time);
  return *shake;
}

nautilo::Shake& ShakeExtension::Shake(eng::Transform& transform, float time, float amount) {
  nautilo::Shake& shake = Shake(transform, time);
  // The amount stays on the component, so later calls without one keep using it.
  shake.shakeAmount = amount;
  return shake;
}

}  // namespace nautilo
