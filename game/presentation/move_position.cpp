#include "game/presentation/move_position.h"

#include "eng/core/time.h"
#include "eng/scene/transform.h"

namespace nautilo {

void MovePosition::Update() {
  transform().set_position(transform().position() + direction.Normalized() * (speed * eng::Time::deltaTime()));
}

void MovePosition::CopySettingsFrom(const eng::Component& source) {
  if (auto* s = dynamic_cast<const MovePosition*>(&source)) {
    speed = s->speed;
    direction = s->direction;
  }
}

}  // namespace nautilo
