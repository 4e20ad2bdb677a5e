#pragma once
// Guide_Holding: a hand that presses and holds. One pass grows the hand to
// increaseEndSacleValue over increaseTime, shrinks it to
// decreaseEndScaleValue over decreaseTime, rests there for decreaseTime +
// holdingTime and jumps back to scale 1 (8 s with the defaults), forever.
// The two scale changes run as tweens of their own beside the sequence,
// tagged with the guide, so killing the animation stops them too. See
// guide.h.
#include "eng/scene/settings.h"
#include "game/presentation/guide.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct Guide_HoldingSettings {
  float increaseTime = 1;
  float holdingTime = 1;
  float decreaseTime = 3;
  float increaseEndSacleValue = 1.2f;
  float decreaseEndScaleValue = 0.8f;
};

class Guide_Holding : public eng::WithSettings<HandGuide, Guide_HoldingSettings> {
public:

  void HoldingLoop();

protected:
  void OnFirstFrame() override;
  void Loop() override { HoldingLoop(); }

private:
  void ScaleIcon(float to, float duration);
};

}  // namespace nautilo
