#pragma once
// CharacterMovement: walks its object toward a destination at
// movementSpeed, along the object's own axes, and says when it starts and
// stops (onCharacterStateChanged) and each step it takes (onMoved, with the
// offset to the destination before the step). Within MOVEMENT_THRESHOLD of
// the destination it stands (Idle). A step is never longer than the way
// left, so a fast mover lands on its destination rather than stepping across
// it; a slow one may stop inside the threshold, short of the point. The
// position constraints zero the matching parts of the way; the rotation
// ones change nothing here. Game time. Main thread only.
#include "eng/core/math.h"
#include "eng/event/event.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace nautilo {

enum class ETransformConstraints : int {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePositionZ = 3,
  FreezeRotationX = 4,
  FreezeRotationY = 5,
  FreezeRotationZ = 6,
  FreezePosition = 7,
  FreezeRotation = 8,
  FreezeAll = 9,
};

// What an instance of a template inherits (eng/scene/settings.h).
struct CharacterMovementSettings {
  float movementSpeed = 5;
  ETransformConstraints constraints = ETransformConstraints::None;
};

class CharacterMovement : public eng::WithSettings<eng::Component, CharacterMovementSettings> {
public:
  enum class ECharacterMovementState : int { Idle = 0, Move = 1 };

  static constexpr float MOVEMENT_THRESHOLD = 0.1f;

  eng::Event<ECharacterMovementState> onCharacterStateChanged{"character state changed"};
  eng::Event<eng::Vec3> onMoved{"character moved"};

  void SetDestination(eng::Vec3 point) { destination_ = point; }
  eng::Vec3 destination() const { return destination_; }
  ECharacterMovementState curState() const { return curState_; }

  // The way to the destination with the constrained parts zeroed.
  static eng::Vec3 Constrain(eng::Vec3 v, ETransformConstraints constraints);

protected:
  void Awake() override;
  void Update() override;

private:
  void SetState(ECharacterMovementState state);

  eng::Vec3 destination_{};
  ECharacterMovementState curState_ = ECharacterMovementState::Idle;
};

}  // namespace nautilo
