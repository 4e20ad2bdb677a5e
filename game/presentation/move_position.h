#pragma once
// MovePosition: a constant drift, speed world units per second along
// direction (normalized), each frame on game time. Main thread only.
#include "eng/core/math.h"
#include "eng/scene/component.h"

namespace nautilo {

class MovePosition : public eng::Component {
public:
  float speed = 1;
  eng::Vec3 direction{1, 0, 0};

  void CopySettingsFrom(const eng::Component& source) override;

protected:
  void Update() override;
};

}  // namespace nautilo
