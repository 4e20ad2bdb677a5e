/*
 * Closes a share of the gap to a followed transform on each update, so the motion slows as it gets
 * near. Awake has to store the origin before Reset can go back to it.
 */
#include "game/presentation/camera_follow_target.h"

#include <algorithm>

#include "eng/core/time.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"

namespace nautilo {

void CameraFollowTarget::Awake() { _originPosition = transform().position(); }

void CameraFollowTarget::FollowTarget(eng::Transform& target, float smoothValue) {
  SmoothValue = smoothValue;
  _target = &target;
  _isFollowing = true;
}

void CameraFollowTarget::Reset() {
  _isFollowing = false;
  _target = {};
  transform().set_position(_originPosition);
}

void CameraFollowTarget::Update() {
  if (!_isFollowing) return;
  eng::Transform* target = _target.get();
  if (!target) {
    _isFollowing = false;
    return;
  }
  // Without the cap a long frame would overshoot: 0.5 s at SmoothValue 4 gives 2, cut to 1.
  const float t = std::clamp(eng::Time::deltaTime() * SmoothValue, 0.0f, 1.0f);
  const eng::Vec3 from = transform().position();
  const eng::Vec3 to = target->position();
  transform().set_position(from + (to - from) * t);
}

}  // namespace nautilo
