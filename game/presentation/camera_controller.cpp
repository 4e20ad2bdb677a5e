/*
 * Eases a displayed ratio toward a requested one and turns it into a camera viewport.
 * SetAspectRatio only stores targetRatio; Update moves ratio toward it and passes the result to
 * FitViewport with the area Awake captured. Awake resets both ratios, so a request has to come
 * after it.
 */
#include "game/presentation/camera_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "eng/core/log.h"
#include "eng/core/time.h"
#include "eng/render/camera.h"
#include "eng/scene/game_object.h"

namespace nautilo {

namespace {
bool ScreenHasSize() { return eng::Camera::screenWidth() > 0 && eng::Camera::screenHeight() > 0; }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

float CameraController::DeviceRatio() {
  // A minimised window has no size; a ratio of 0 or infinity would poison
  // every viewport computed from it.
  if (!ScreenHasSize()) return 1;
  return static_cast<float>(eng::Camera::screenWidth()) / static_cast<float>(eng::Camera::screenHeight());
}

eng::Vec2 CameraController::DeviceCameraSize() {
  return {DeviceRatio() * ORTHOGONAL_CAMERA_SIZE * 2, ORTHOGONAL_CAMERA_SIZE * 2};
}

// Uses targetRatio rather than the eased ratio, so it gives the final size even while the bars are
// still moving: size 5 at 16:9 is about 17.78 x 10.
eng::Vec2 CameraController::CameraSize() const {
  const eng::Camera* camera = _camera.get();
  const float size = camera ? camera->orthographicSize() : ORTHOGONAL_CAMERA_SIZE;
  return {2 * size * targetRatio, 2 * size};
}

void CameraController::SetAspectRatio(ECameraAspectRatio aspectRatio) {
  if (aspectRatio == ECameraAspectRatio::Aspect_16_9) targetRatio = RATIO_16_9;
  else targetRatio = std::min(DeviceRatio(), MAX_RATIO);
}

void CameraController::SetAspectRatio(float setBy) { targetRatio = std::min(setBy, MAX_RATIO); }

eng::Rect CameraController::FitViewport(float boxRatio, float screenRatio, eng::Rect origin, eng::Vec2 anchor) {
  // The box in fractions of the screen, its longer side 1. A 1.7778 box on a 2.0 screen gives
  // {0.889, 1}; on a 1.3333 screen it gives {1, 0.75}.
  eng::Vec2 box = boxRatio >= screenRatio ? eng::Vec2{1, screenRatio / boxRatio} : eng::Vec2{boxRatio / screenRatio, 1};

  eng::Rect byWidth;
  byWidth.width = origin.width;
  byWidth.height = byWidth.width * (box.y / box.x);
  byWidth.x = origin.x;
  // The anchor shares out the spare height: height 0.75 in a full-screen origin with anchor 0.5
  // gives y = 0.125.
  byWidth.y = Lerp(origin.y, origin.y + (origin.height - byWidth.height), anchor.y);

  eng::Rect byHeight;
  byHeight.height = origin.height;
  byHeight.width = byHeight.height * (box.x / box.y);
  byHeight.y = origin.y;
  byHeight.x = Lerp(origin.x, origin.x + (origin.width - byHeight.width), anchor.x);

  auto fits = [&](const eng::Rect& r) { return r.width <= origin.width && r.height <= origin.height; };
  // Both candidates have the same shape, so one contains the other in size; the larger wins if it
  // fits. For box {0.889, 1} in a full-screen origin, byWidth is 1 x 1.125 and too tall, so
  // byHeight is used.
  if (byWidth.width >= byHeight.width && byWidth.height >= byHeight.height) return fits(byWidth) ? byWidth : byHeight;
  return fits(byHeight) ? byHeight : byWidth;
}

void CameraController::Awake() {
  _camera = GetComponent<eng::Camera>();
  if (eng::Camera* camera = _camera.get()) originViewPort = camera->rect();
  targetRatio = ratio = DeviceRatio();
}

void CameraController::Update() {
  // The negated comparison also returns when a ratio is NaN, which keeps it out of the viewport.
  if (!(std::fabs(targetRatio - ratio) > std::numeric_limits<float>::denorm_min())) return;
  if (!ScreenHasSize()) return;
  eng::Camera* camera = _camera.get();
  if (!camera) return;
  // The cap stops a long frame from overshooting: at speed 5, 0.1 s covers half the gap, while 0.3
  // s would give 1.5 and lands on the target instead.
  ratio = Lerp(ratio, targetRatio, std::min(letterboxMoveSpeed * eng::Time::deltaTime(), 1.0f));
  camera->set_rect(FitViewport(ratio, DeviceRatio(), originViewPort, vectorAnchor));
}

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
