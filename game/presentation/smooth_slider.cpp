#include "game/presentation/smooth_slider.h"

#include <cmath>

#include "eng/core/error.h"
#include "eng/core/time.h"
#include "eng/scene/game_object.h"
#include "eng/ui/slider.h"

namespace nautilo {

eng::Slider* SmoothSlider::Slider() const { return GetComponent<eng::Slider>(); }

eng::Slider& SmoothSlider::RequireSlider() const {
  eng::Slider* slider = Slider();
  if (!slider)
    throw eng::ArgumentError("SmoothSlider on '" + gameObject().name() +
                             "' needs an eng::Slider on the same object; add one before using the gauge");
  return *slider;
}

float SmoothSlider::Value() const { return RequireSlider().value(); }
void SmoothSlider::SetValue(float value) { RequireSlider().set_value(value); }

bool SmoothSlider::IsFullCharged() const {
  const eng::Slider& s = RequireSlider();
  return s.value() == s.maxValue();
}

float SmoothSlider::GetChargedRatio() const {
  const eng::Slider& s = RequireSlider();
  return s.value() / s.maxValue();
}

void SmoothSlider::ResetValue() { RequireSlider().set_value(0); }

void SmoothSlider::AddProgress(float addTo, float time) {
  if (IsFullCharged()) return;
  if (time <= 0) {
    // No duration to spread the change over (the speed would be infinite):
    // the whole change lands now.
    Apply(addTo, addTo >= 0);
    return;
  }
  StartTask(CCharge(addTo, time));
}

bool SmoothSlider::Apply(float step, bool filling) {
  eng::Slider& s = RequireSlider();
  s.set_value(s.value() + step);
  if (filling && s.value() == s.maxValue()) {
    StopAllTasks();
    onFullCharged.Invoke();
    return true;
  }
  if (!filling && s.value() <= 0) {
    StopAllTasks();
    return true;
  }
  return false;
}

eng::Task SmoothSlider::CCharge(float addTo, float time) {
  const float speed = std::fabs(addTo) / time;
  const bool filling = addTo >= 0;
  // What this charge still owes the value. It shrinks by what the value
  // really moved (float sums round), and the last step is cut to it: summed
  // frame shares alone end a hair short of the total (a gauge that is never
  // full) or a share past it.
  // The time spent ends it too, should a share be too small to move a large
  // value at all.
  float left = addTo;
  float spent = 0;
  for (;;) {
    const float share = speed * eng::Time::deltaTime();
    spent += share;
    if (share >= std::fabs(left) || spent >= std::fabs(addTo)) {
      Apply(left, filling);
      co_return;
    }
    const float before = Value();
    if (Apply(filling ? share : -share, filling)) co_return;
    left -= Value() - before;
    co_await eng::NextFrame{};
  }
}

}  // namespace nautilo
