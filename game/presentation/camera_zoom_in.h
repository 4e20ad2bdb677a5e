#pragma once
// CameraZoomIn: a zoom driven by a game's power value (how hard a child
// blows, how far a line is reeled in). ZoomIn(value, maxValue) sets the
// orthographic size to s0 x maxValue / value - s0, kept between
// minimumSzie and s0 (the size when the component was made); the first call
// that changes the size reports `action` once for the component's life.
// FocusInAtTarget / FocusOut move the camera over a point and back, keeping
// its depth. Main thread only.
#include <functional>

#include "eng/core/math.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace eng {
class Camera;
}

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct CameraZoomInSettings {
  // The smallest orthographic size the zoom reaches.
  float minimumSzie = 2.5f;
};

class CameraZoomIn : public eng::WithSettings<eng::Component, CameraZoomInSettings> {
public:
  CameraZoomIn() { wantsUpdates_ = false; }

  void FocusInAtTarget(eng::Vec2 pos);
  void FocusOut();
  void ZoomIn(float value, float maxValue, const std::function<void()>& action = {});
  void ResetZoom();

  bool zoomReported() const { return _isReported; }

protected:
  void Awake() override;

private:
  eng::Handle<eng::Camera> _camera;
  eng::Vec3 _originPosition{};
  float _originSize = 5;
  bool _isReported = false;
};

}  // namespace nautilo
