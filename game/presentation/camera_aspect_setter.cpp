/*
 * Hands the scene's configured ratio to the main camera's controller. The request must come after
 * CameraController::Awake, which sets targetRatio to the device ratio and would overwrite it.
 */
#include "game/presentation/camera_aspect_setter.h"

#include "eng/core/log.h"
#include "eng/render/camera.h"
#include "eng/scene/game_object.h"

namespace nautilo {

void CameraAspectSetter::Start() {
  eng::Camera* camera = eng::Camera::main();
  CameraController* controller = camera ? camera->GetComponent<CameraController>() : nullptr;
  if (!controller) {
    eng::Log::Warning("CameraAspectSetter on '" + gameObject().name() +
                      "': the main camera has no CameraController; the ratio is not set");
    return;
  }
  controller->SetAspectRatio(aspectRatio);
}

}  // namespace nautilo
