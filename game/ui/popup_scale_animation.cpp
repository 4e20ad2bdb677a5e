/*
 * Plays a scale pop-in on a transform, from the start again at each enable or direct call.
 */
#include "game/ui/popup_scale_animation.h"

#include "eng/scene/transform.h"
#include "eng/tween/tween.h"
#include "eng/tween/tweens.h"

namespace nautilo {

void PopupScaleAnimation::PopIn(eng::Transform& transform) {
  // Otherwise an unfinished earlier tween would keep writing the scale too.
  eng::Tweens::Kill(&transform);
  transform.set_localScale({START_SCALE, START_SCALE, 1});
  eng::Tween::Scale(transform, eng::Vec3{1, 1, 1}, POP_TIME).SetEase(eng::Ease::OutBack).SetUpdate(true);
}

void PopupScaleAnimation::OnEnable() { PopIn(transform()); }

}  // namespace nautilo
