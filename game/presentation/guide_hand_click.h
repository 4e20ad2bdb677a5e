#pragma once
// Guide_HandClick: a hand that taps in place, pulsing down to animScale and
// back over animTime (0.7 s with the defaults), without a pause between
// taps. Click() taps once and hides the hand. See guide.h.
#include "eng/scene/settings.h"
#include "game/presentation/guide.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct Guide_HandClickSettings {
  float animTime = 0.7f;
  float animScale = 0.9f;
};

class Guide_HandClick : public eng::WithSettings<HandGuide, Guide_HandClickSettings> {
public:

  void ClickLoop();
  void Click();

protected:
  void Loop() override { ClickLoop(); }

private:
  // The two halves of one tap, on a fresh action sequence; none without icon.
  eng::SequenceHandle Pulse();
};

}  // namespace nautilo
