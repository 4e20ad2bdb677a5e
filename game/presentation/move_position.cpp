/*
 * Shifts the object in world space each frame; the length of direction does not change the speed.
 */
#include "game/presentation/move_position.h"

#include "eng/core/time.h"
#include "eng/scene/transform.h"

namespace nautilo {

void MovePosition::Update() {
  transform().set_position(transform().position() + direction.Normalized() * (speed * eng::Time::deltaTime()));
}

}  // namespace nautilo
