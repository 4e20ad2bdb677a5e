#pragma once
// Guide_HandRub: a hand that rubs back and forth between dest1 and dest2,
// animTime per back-and-forth, without a pause. Rub() rubs once and hides
// the hand. The two ends are read when the animation is built. See guide.h.
#include "game/presentation/guide.h"

namespace nautilo {

class Guide_HandRub : public HandGuide {
public:
  eng::Handle<eng::Transform> dest1;
  eng::Handle<eng::Transform> dest2;
  float animTime = 1;

  void RubLoop();
  void Rub();

  void CopySettingsFrom(const eng::Component& source) override;

protected:
  void Loop() override { RubLoop(); }

private:
  eng::SequenceHandle Stroke();
};

}  // namespace nautilo
