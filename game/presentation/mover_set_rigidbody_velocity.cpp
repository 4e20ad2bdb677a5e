/*
 * Both movers end in the static Launch, which finds the body beside the owner and overwrites its
 * velocity with a freshly drawn one. The toward variant only works out the direction from the two
 * world positions first.
 */
#include "game/presentation/mover_set_rigidbody_velocity.h"

#include "eng/core/log.h"
#include "eng/core/random.h"
#include "eng/physics/physics.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"

namespace nautilo {

eng::Vec2 Mover_SetRigidbodyVelocity::LaunchVelocity(eng::Vec3 direction, float moveSpeed, float speedDeviation) {
  // A deviation larger than moveSpeed can make the sum negative, which launches the body backward.
  const float d = eng::Random::Current().Range(-speedDeviation, speedDeviation);
  // Normalizing comes before z is dropped, so depth takes its share of the speed: direction (3, 0,
  // 4) at speed 5 leaves (3, 0).
  return (direction.Normalized() * (moveSpeed + d)).xy();
}

eng::Rigidbody2D* Mover_SetRigidbodyVelocity::Launch(const eng::Component& owner, eng::Vec3 direction, float moveSpeed,
                                                     float speedDeviation) {
  auto* body = owner.GetComponent<eng::Rigidbody2D>();
  if (!body) {
    eng::Log::Error(owner.TypeName() + " on '" + owner.gameObject().name() +
                    "' has no Rigidbody2D to launch; add one beside it");
    return nullptr;
  }
  body->set_velocity(LaunchVelocity(direction, moveSpeed, speedDeviation));
  return body;
}

void Mover_SetRigidbodyVelocity::Move() { Launch(*this, direction, moveSpeed, speedDeviation); }

void Mover_SetRigidbodyVelocityToward::Move() {
  eng::Transform* t = target.get();
  if (!t) {
    eng::Log::Error("Mover_SetRigidbodyVelocityToward on '" + gameObject().name() + "' has no target to launch toward");
    return;
  }
  Mover_SetRigidbodyVelocity::Launch(*this, t->position() - transform().position(), moveSpeed, speedDeviation);
}

}  // namespace nautilo
