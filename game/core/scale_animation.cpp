/*
 * Runs the pulse as one endless tween tagged with the component's address, by which the control
 * methods find it again.
 */
#include "game/core/scale_animation.h"

#include "eng/scene/transform.h"
#include "eng/tween/tween.h"
#include "eng/tween/tweens.h"

namespace nautilo {

void ScaleAnimation::Awake() {
  // Must precede Play, which multiplies it: an origin of 2 with targetScale 1.2 pulses between 2
  // and 2.4.
  originScale = transform().localScale();
  if (playOnAwake) Play();
}

void ScaleAnimation::Play() {
  // A second Play must not stack a second pulse on the first.
  eng::Tweens::Kill(this);
  auto sequence = eng::Tween::Sequence();
  sequence.Append(eng::Tween::Scale(transform(), originScale * targetScale, animTime));
  sequence.SetLoops(-1, eng::LoopType::Yoyo).SetTarget(this);
}

void ScaleAnimation::Stop() {
  eng::Tweens::Kill(this);
  transform().set_localScale(originScale);
}

void ScaleAnimation::Pause() { eng::Tweens::Pause(this); }

void ScaleAnimation::Resume() { eng::Tweens::Restart(this); }

bool ScaleAnimation::IsPlaying() const { return eng::Tweens::IsTweening(this); }

}  // namespace nautilo
