#pragma once
// AutoScaleButton: a ButtonState that swells while it is held under the
// finger: to pressedScaleMultiplier times its scale at creation, and back,
// each change over fadeDuration seconds of game time (its own earlier scale
// tween is killed first, so quick changes never fight).
// Not a click source (pair it with a Button). Main thread only.
#include "eng/core/math.h"
#include "eng/scene/settings.h"
#include "eng/tween/tween_handle.h"
#include "game/presentation/button_state.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct AutoScaleButtonSettings {
  float pressedScaleMultiplier = 1.2f;
  float fadeDuration = 0.1f;
};

class AutoScaleButton : public eng::WithSettings<ButtonState, AutoScaleButtonSettings> {
public:
  // The local scale at creation: the resting size.
  eng::Vec3 originalScale() const { return originalScale_; }

protected:
  void Awake() override;
  void StateChanged(EButtonState previous, EButtonState current) override;

private:
  eng::Vec3 originalScale_{1, 1, 1};
  eng::TweenHandle scaleTween_;
};

}  // namespace nautilo
