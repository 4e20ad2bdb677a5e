/*
 * Hands the canvas on the same object the main camera once, in Awake; without a canvas nothing
 * happens.
 */
#include "game/presentation/canvas_camera_auto_setter.h"

#include "eng/render/camera.h"
#include "eng/scene/game_object.h"
#include "eng/ui/canvas.h"

namespace nautilo {

void CanvasCameraAutoSetter::Awake() {
  if (auto* canvas = GetComponent<eng::Canvas>()) canvas->set_worldCamera(eng::Camera::main());
}

}  // namespace nautilo
