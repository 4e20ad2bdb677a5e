#pragma once
// TweenActionValue: one prepared move of a scene object, set by the scene's
// author: the object, where it ends (a position or a scale, by use) and how
// long it takes. Plain value; main thread only.
#include "eng/core/math.h"
#include "eng/scene/object.h"
#include "eng/scene/transform.h"
#include "eng/tween/tween.h"

namespace nautilo {

struct TweenActionValue {
  eng::Handle<eng::Transform> target;
  eng::Vec3 to{0, 0, 0};
  float duration = 0;

  // Moves the target to `to` (world position); inert without a target.
  eng::TweenHandle Move() const {
    eng::Transform* t = target.get();
    return t ? eng::Tween::Move(*t, to, duration) : eng::TweenHandle{};
  }
  // Scales the target to `to` (local scale); inert without a target.
  eng::TweenHandle Scale() const {
    eng::Transform* t = target.get();
    return t ? eng::Tween::Scale(*t, to, duration) : eng::TweenHandle{};
  }
};

}  // namespace nautilo
