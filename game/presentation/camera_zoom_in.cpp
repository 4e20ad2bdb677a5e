/*
 * Sets the size of the camera on the same object from a ratio, and moves the object over a point
 * and back. Both work from the size and position stored in Awake.
 */
#include "game/presentation/camera_zoom_in.h"

#include <algorithm>

#include "eng/core/log.h"
#include "eng/render/camera.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"

namespace nautilo {

void CameraZoomIn::Awake() {
  _camera = GetComponent<eng::Camera>();
  _originPosition = transform().position();
  if (eng::Camera* camera = _camera.get()) _originSize = camera->orthographicSize();
  else eng::Log::Warning("CameraZoomIn on '" + gameObject().name() + "' has no Camera beside it; zooming does nothing");
}

void CameraZoomIn::FocusInAtTarget(eng::Vec2 pos) { transform().set_position({pos.x, pos.y, _originPosition.z}); }

void CameraZoomIn::FocusOut() { transform().set_position(_originPosition); }

void CameraZoomIn::ZoomIn(float value, float maxValue, const std::function<void()>& action) {
  eng::Camera* camera = _camera.get();
  if (!camera) return;
  const float s0 = _originSize;
  const float before = camera->orthographicSize();
  // min/max rather than std::clamp: a minimumSzie above s0 must not be UB.
  const float size = std::max(std::min(s0 * maxValue / value - s0, s0), minimumSzie);
  // With s0 5, maxValue 10 and a minimum of 2.5, value 4 gives 7.5, cut to 5; value 6 gives about
  // 3.33; value 8 gives 1.25, raised to 2.5.
  camera->set_orthographicSize(size);
  if (camera->orthographicSize() != before && action && !_isReported) {
    // Set before the call, so a ZoomIn made from inside action cannot report again.
    _isReported = true;
    action();
  }
}

void CameraZoomIn::ResetZoom() {
  if (eng::Camera* camera = _camera.get()) camera->set_orthographicSize(_originSize);
}

}  // namespace nautilo
