/*
 * Builds a tap as two equal scale tweens, to animScale and then to exactly 1 whatever the icon's
 * scale was before, and lets HandGuide loop it or play it once.
 */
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

}  // namespace nautilo
