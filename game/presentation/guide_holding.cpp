/*
 * Runs the press as a sequence of callbacks and waits, where the callbacks start separate scale
 * tweens and the waits leave them time to finish. Each interval must therefore match the duration
 * passed to ScaleIcon just before it.
 */
#include "game/presentation/guide_holding.h"

#include "eng/scene/transform.h"
#include "eng/tween/tween.h"

namespace nautilo {

void Guide_Holding::OnFirstFrame() {
  if (loopOnAwake)
    if (eng::Transform* t = icon.get()) t->set_localScale({1, 1, 1});
}

void Guide_Holding::ScaleIcon(float to, float duration) {
  // The tag ties the tween to the guide, which is how KillActionSequence reaches it.
  if (eng::Transform* t = icon.get()) eng::Tween::Scale(*t, to, duration).SetTarget(eng::TweenTag(this));
}

void Guide_Holding::HoldingLoop() {
  if (!Icon()) return;
  LoopShown(NewActionSequence()
                .AppendCallback([this] { ScaleIcon(increaseEndSacleValue, increaseTime); })
                .AppendInterval(increaseTime)
                .AppendCallback([this] { ScaleIcon(decreaseEndScaleValue, decreaseTime); })
                .AppendInterval(decreaseTime)
                .AppendInterval(decreaseTime + holdingTime)
                .AppendCallback([this] {
                  if (eng::Transform* t = icon.get()) t->set_localScale({1, 1, 1});
                }));
}

}  // namespace nautilo
