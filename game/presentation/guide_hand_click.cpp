#include "game/presentation/guide_hand_click.h"

#include "eng/scene/transform.h"
#include "eng/tween/tween.h"

namespace nautilo {

eng::SequenceHandle Guide_HandClick::Pulse() {
  eng::Transform* hand = Icon();
  if (!hand) return {};
  return NewActionSequence()
      .Append(eng::Tween::Scale(*hand, animScale, animTime / 2))
      .Append(eng::Tween::Scale(*hand, 1.0f, animTime / 2));
}

void Guide_HandClick::ClickLoop() { LoopShown(Pulse()); }

void Guide_HandClick::Click() { PlayOnce(Pulse()); }

void Guide_HandClick::CopySettingsFrom(const eng::Component& source) {
  HandGuide::CopySettingsFrom(source);
  if (auto* s = dynamic_cast<const Guide_HandClick*>(&source)) {
    animTime = s->animTime;
    animScale = s->animScale;
  }
}

}  // namespace nautilo
