#pragma once
// MovePosition: a constant drift, speed world units per second along
// direction (normalized), each frame on game time. Main thread only.
#include "eng/core/math.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct MovePositionSettings {
  float speed = 1;
  eng::Vec3 direction{1, 0, 0};
};

class MovePosition : public eng::WithSettings<eng::Component, MovePositionSettings> {
protected:
  void Update() override;
};

}  // namespace nautilo
