#pragma once
// SmoothSlider: a progress gauge over the UI Slider on the same object that
// fills (or drains) smoothly. AddProgress(v, t) starts a charge task moving
// the value by v over t seconds of game time; several may run at once, and
// each lands on exactly its amount (its last step is cut to what it still
// owes, so a charge that reaches the maximum ends full). When
// the value reaches the slider's maximum every charge task stops and
// onFullCharged is raised once; a full gauge ignores AddProgress until
// ResetValue. Draining to 0 stops every charge task.
//
// Not a slider itself (the eng::Slider clamps the value to its range).
// Charge tasks belong to this component: they end with its object.
// Main thread only.
#include "eng/event/event.h"
#include "eng/scene/component.h"
#include "eng/task/task.h"

namespace eng {
class Slider;
}

namespace nautilo {

class SmoothSlider : public eng::Component {
public:
  SmoothSlider() { wantsUpdates_ = false; }

  // The slider on the same object, or nullptr.
  eng::Slider* Slider() const;
  // The slider's value.
  float Value() const;
  void SetValue(float value);

  eng::Event<> onFullCharged{"SmoothSlider.onFullCharged"};

  // Unless the gauge is full: moves the value by `addTo` (negative drains)
  // over `time` seconds. A time of 0 or less applies the change at once.
  void AddProgress(float addTo, float time);
  // The value equals the slider's maximum exactly.
  bool IsFullCharged() const;
  // Value / maximum.
  float GetChargedRatio() const;
  // Value 0.
  void ResetValue();

private:
  eng::Slider& RequireSlider() const;
  // Adds `step`; true when this ended every charge (full, or drained to 0).
  bool Apply(float step, bool filling);
  eng::Task CCharge(float addTo, float time);
};

}  // namespace nautilo
