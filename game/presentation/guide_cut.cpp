/*
 * Builds one pass of the mask as a sequence and gives it to HandGuide, which loops it or plays it
 * once. The sign of the sweep sets the direction, and the flag says who shows the icon: LoopHidden
 * hides it after each pass, so the looping pass must show it again itself.
 */
#include "game/presentation/guide_cut.h"

#include "eng/core/log.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"
#include "eng/tween/tween.h"

namespace nautilo {

eng::SequenceHandle Guide_Cut::Sweep(bool showInCallback, float sweep) {
  eng::Transform* m = mask.get();
  if (!m) {
    eng::Log::Warning("Guide_Cut on '" + gameObject().name() + "' has no mask to move; the hint stays hidden");
    return {};
  }
  return NewActionSequence()
      .AppendCallback([this, showInCallback] {
        if (showInCallback) ShowIcon(true);
        // The sweep is relative, so it depends on this start: from 2, a sweep of -4 ends at -2.
        if (eng::Transform* t = mask.get()) t->set_localPosition({0, height_, 0});
      })
      .AppendInterval(moveStartDelay)
      .Append(eng::Tween::LocalMoveY(*m, sweep, moveTime).SetRelative())
      .AppendInterval(moveEndDelay);
}

void Guide_Cut::PlayLoop() { LoopHidden(Sweep(true, -2 * height_), loopDelay); }

void Guide_Cut::Play() { PlayOnce(Sweep(false, 2 * height_)); }

}  // namespace nautilo
