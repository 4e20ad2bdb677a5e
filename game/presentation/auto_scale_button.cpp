/*
 * Each target is computed from the scale Awake stored, not the current one, so interrupted presses
 * don't accumulate: from 1, a press aims for 1.2 every time.
 */
#include "game/presentation/auto_scale_button.h"

#include "eng/scene/transform.h"
#include "eng/tween/tween.h"

namespace nautilo {

void AutoScaleButton::Awake() { originalScale_ = transform().localScale(); }

void AutoScaleButton::StateChanged(EButtonState, EButtonState current) {
  scaleTween_.Kill();
  const eng::Vec3 target =
      current == EButtonState::PressedWithHover ? originalScale_ * pressedScaleMultiplier : originalScale_;
  scaleTween_ = eng::Tween::Scale(transform(), target, fadeDuration);
}

}  // namespace nautilo
