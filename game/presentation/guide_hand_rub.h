#pragma once
// Guide_HandRub: a hand that rubs back and forth between dest1 and dest2,
// animTime per back-and-forth, without a pause. Rub() rubs once and hides
// the hand. The two ends are read when the animation is built. See guide.h.
#include "eng/scene/settings.h"
#include "game/presentation/guide.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct Guide_HandRubSettings {
  float animTime = 1;
};

class Guide_HandRub : public eng::WithSettings<HandGuide, Guide_HandRubSettings> {
public:
  eng::Handle<eng::Transform> dest1;
  eng::Handle<eng::Transform> dest2;

  void RubLoop();
  void Rub();

protected:
  void Loop() override { RubLoop(); }

private:
  eng::SequenceHandle Stroke();
};

}  // namespace nautilo
