#pragma once
// Shake: jitters its object around an origin for a while. Each frame that
// has game time (not while paused) and shake time left, the position is the
// origin plus a random point of the unit disc times shakeAmount (depth
// unchanged); when the time is used up the object goes back to the origin.
// While the component is present the object is held at its origin whenever it
// is not shaking, so remove the component before moving the object another
// way. The origin is the position when the component was created, or the
// current one with ShakeObjAtCurrentPosition.
//
// ShakeExtension::Shake(transform, time[, amount]) adds the component on
// first use. Random points come from the global stream. Main thread only.
#include "eng/core/math.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace eng {
class Transform;
}

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct ShakeSettings {
  static constexpr float DEFAULT_SHAKE_AMOUNT = 0.1f;
  // Radius of the jitter, world units.
  float shakeAmount = DEFAULT_SHAKE_AMOUNT;
};

class Shake : public eng::WithSettings<eng::Component, ShakeSettings> {
public:
  // Shakes for `time` seconds around the stored origin.
  void ShakeObj(float time) { shakeTime_ = time; }
  // Makes the current position the origin, then shakes.
  void ShakeObjAtCurrentPosition(float time);

  float shakeTime() const { return shakeTime_; }
  eng::Vec3 origin() const { return origin_; }

protected:
  void Awake() override;
  void Update() override;

private:
  eng::Vec3 origin_{};
  float shakeTime_ = 0;
};

class ShakeExtension {
public:
  ShakeExtension() = delete;
  // The Shake on the transform's object (added if missing), set to shake for `time`.
  static nautilo::Shake& Shake(eng::Transform& transform, float time);
  // The same with a new shakeAmount.
  static nautilo::Shake& Shake(eng::Transform& transform, float time, float amount);
};

}  // namespace nautilo
