#pragma once
// CameraFollowTarget: a camera that drifts after a moving object. While
// following, each frame its position moves toward the target's (all three
// axes) by frame time x SmoothValue of the way (game time, capped at the
// whole way). A destroyed target stops the following where the camera is.
// Reset jumps back to the position the camera had when the component was
// made. Main thread only.
#include "eng/core/math.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace eng {
class Transform;
}

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct CameraFollowTargetSettings {
  float SmoothValue = 1;
};

class CameraFollowTarget : public eng::WithSettings<eng::Component, CameraFollowTargetSettings> {
public:

  void FollowTarget(eng::Transform& target, float smoothValue);
  void Reset();

  bool following() const { return _isFollowing; }

protected:
  void Awake() override;
  void Update() override;

private:
  eng::Handle<eng::Transform> _target;
  eng::Vec3 _originPosition{};
  bool _isFollowing = false;
};

}  // namespace nautilo
