#pragma once
// CameraAspectSetter: a scene's choice of picture ratio. On its first frame
// it asks the CameraController on the main camera for aspectRatio (16:9, or
// the device's own ratio up to 19.5:9). A main camera without a controller
// is logged as a warning and left alone. Main thread only.
#include "eng/scene/component.h"
#include "game/presentation/camera_controller.h"

namespace nautilo {

class CameraAspectSetter : public eng::Component {
public:
  CameraAspectSetter() { wantsUpdates_ = false; }

  CameraController::ECameraAspectRatio aspectRatio = CameraController::ECameraAspectRatio::DeviceRatio;

  void CopySettingsFrom(const eng::Component& source) override;

protected:
  void Start() override;
};

}  // namespace nautilo
