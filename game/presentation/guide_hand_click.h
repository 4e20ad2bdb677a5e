#pragma once
// Guide_HandClick: a hand that taps in place, pulsing down to animScale and
// back over animTime (0.7 s with the defaults), without a pause between
// taps. Click() taps once and hides the hand. See guide.h.
#include "game/presentation/guide.h"

namespace nautilo {

class Guide_HandClick : public HandGuide {
public:
  float animTime = 0.7f;
  float animScale = 0.9f;

  void ClickLoop();
  void Click();

  void CopySettingsFrom(const eng::Component& source) override;

protected:
  void Loop() override { ClickLoop(); }

private:
  // The two halves of one tap, on a fresh action sequence; none without icon.
  eng::SequenceHandle Pulse();
};

}  // namespace nautilo
