#pragma once
// CanvasCameraAutoSetter: binds the UI canvas on its object to the main
// camera when it is made, so a camera-space canvas from a template draws
// in whatever scene it lands in. Main thread only.
#include "eng/scene/component.h"

namespace nautilo {

class CanvasCameraAutoSetter : public eng::Component {
public:
  CanvasCameraAutoSetter() { wantsUpdates_ = false; }

protected:
  void Awake() override;
};

}  // namespace nautilo
