#pragma once
// CameraAspectSetter: a scene's choice of picture ratio. On its first frame
// it asks the CameraController on the main camera for aspectRatio (16:9, or
// the device's own ratio up to 19.5:9). A main camera without a controller
// is logged as a warning and left alone. Main thread only.
#include "eng/scene/component.h"
#include "eng/scene/settings.h"
#include "game/presentation/camera_controller.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct CameraAspectSetterSettings {
  CameraController::ECameraAspectRatio aspectRatio = CameraController::ECameraAspectRatio::DeviceRatio;
};

class CameraAspectSetter : public eng::WithSettings<eng::Component, CameraAspectSetterSettings> {
public:
  CameraAspectSetter() { wantsUpdates_ = false; }

protected:
  void Start() override;
};

}  // namespace nautilo
