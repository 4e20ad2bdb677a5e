#pragma once
// CameraController: keeps the main camera's picture inside a chosen aspect
// ratio by shrinking its viewport (bars above and below, or left and right),
// easing from the ratio shown to the one asked for. The game is laid out for
// 16:9; at most MAX_RATIO (19.5:9) is ever shown, so a very wide phone gets
// side bars rather than a world it was not drawn for.
//
// On creation it takes the camera's viewport as the area to fit into
// (originViewPort) and the screen ratio as both the target and the current
// ratio, so without a SetAspectRatio call the viewport stays as it was.
// Each frame the current ratio moves toward the target by
// letterboxMoveSpeed x frame time (game time) and the boxed viewport is set.
// The camera's own aspectMode must be Free (the controller does the boxing).
// While the screen has no size (a minimised window) nothing is applied.
//
// The static sizes (DeviceRatio, DeviceCameraSize) describe the full screen
// and need no controller.
//
// CameraAspectSetter, beside it: a scene's choice of picture ratio. On its
// first frame it asks the CameraController on the main camera for
// aspectRatio (16:9, or the device's own ratio up to 19.5:9). A main camera
// without a controller is logged as a warning and left alone.
// Main thread only.
#include "eng/core/math.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace eng {
class Camera;
}

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct CameraControllerSettings {
  // Rate of the ratio animation (an interpolation factor per second).
  float letterboxMoveSpeed = 5;
  // Where the box sits inside originViewPort (0 = left/bottom, 1 = right/top).
  eng::Vec2 vectorAnchor{0.5f, 0.5f};
};

class CameraController : public eng::WithSettings<eng::Component, CameraControllerSettings> {
public:
  enum class ECameraAspectRatio : int { DeviceRatio = 0, Aspect_16_9 = 1 };

  static constexpr float ORTHOGONAL_CAMERA_SIZE = 5.0f;
  static constexpr float MAX_RATIO = 2.1666667f;
  static constexpr float RATIO_16_9 = 1.7777778f;

  float targetRatio = 0;
  float ratio = 0;
  // The area (viewport units) the boxed viewport is fitted into.
  eng::Rect originViewPort{0, 0, 1, 1};

  // Screen width / height (1 while the screen has no size).
  static float DeviceRatio();
  // (DeviceRatio x 10, 10): the world a half-height-5 camera shows over the
  // whole screen.
  static eng::Vec2 DeviceCameraSize();
  // (2 x size x targetRatio, 2 x size) of this camera.
  eng::Vec2 CameraSize() const;

  void SetAspectRatio(ECameraAspectRatio aspectRatio);
  // Any ratio, capped at MAX_RATIO.
  void SetAspectRatio(float setBy);

  // The viewport of `boxRatio` inside `origin` for a screen of `screenRatio`,
  // placed by `anchor`: what each frame applies.
  static eng::Rect FitViewport(float boxRatio, float screenRatio, eng::Rect origin, eng::Vec2 anchor);

protected:
  void Awake() override;
  void Update() override;

private:
  eng::Handle<eng::Camera> _camera;
};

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
