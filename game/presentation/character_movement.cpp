#include "game/presentation/character_movement.h"

#include <algorithm>

#include "eng/core/time.h"
#include "eng/scene/transform.h"

namespace nautilo {

eng::Vec3 CharacterMovement::Constrain(eng::Vec3 v, ETransformConstraints constraints) {
  switch (constraints) {
    case ETransformConstraints::FreezePositionX:
      v.x = 0;
      break;
    case ETransformConstraints::FreezePositionY:
      v.y = 0;
      break;
    case ETransformConstraints::FreezePositionZ:
      v.z = 0;
      break;
    case ETransformConstraints::FreezePosition:
    case ETransformConstraints::FreezeAll:
      v = {};
      break;
    default:
      break;
  }
  return v;
}

void CharacterMovement::Awake() { destination_ = transform().position(); }

void CharacterMovement::Update() {
  const eng::Vec3 v = Constrain(destination_ - transform().position(), constraints);
  if (v.Length() > MOVEMENT_THRESHOLD) {
    SetState(ECharacterMovementState::Move);
    // Along the object's own axes, as a walk in its own frame. Never longer
    // than the way left: a fast mover would step across its destination and
    // back for ever.
    const float length = std::min(movementSpeed * eng::Time::deltaTime(), v.Length());
    const eng::Vec3 step = v.Normalized() * length;
    transform().set_position(transform().position() + transform().TransformDirection(step));
    onMoved.Invoke(v);
  } else {
    SetState(ECharacterMovementState::Idle);
  }
}

void CharacterMovement::SetState(ECharacterMovementState state) {
  if (curState_ == state) return;
  curState_ = state;
  onCharacterStateChanged.Invoke(state);
}

}  // namespace nautilo
