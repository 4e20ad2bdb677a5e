#pragma once
// ScaleAnimation: a breathing pulse. Play() scales the object from its
// origin scale up to originScale x targetScale over animTime seconds and
// back, forever (one yoyo sequence tagged with this component). Stop() ends
// the pulse where it is and puts the origin scale back; Pause() holds it;
// Resume() starts it again from the origin.
//
// originScale is the local scale found on creation: something that scales
// the object afterwards (a carousel's centre/side scale) must not run at
// the same time as the pulse, or the two fight. Game time; the pulse ends
// with the component. Main thread only.
#include "eng/core/math.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct ScaleAnimationSettings {
  bool playOnAwake = false;
  float targetScale = 1.2f;
  float animTime = 0.5f;
};

class ScaleAnimation : public eng::WithSettings<eng::Component, ScaleAnimationSettings> {
public:
  ScaleAnimation() { wantsUpdates_ = false; }

  eng::Vec3 originScale{1, 1, 1};

  void Play();
  void Stop();
  void Pause();
  void Resume();
  // A pulse of this component exists (playing or paused).
  bool IsPlaying() const;

protected:
  void Awake() override;
};

}  // namespace nautilo
