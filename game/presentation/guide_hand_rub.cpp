/*
 * Builds one back-and-forth stroke from two equal moves, which HandGuide then loops or plays once.
 * Both end positions are copied into the sequence, so moving dest1 or dest2 later has no effect
 * until the next RubLoop or Rub.
 */
#include "game/presentation/guide_hand_rub.h"

#include "eng/core/log.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"
#include "eng/tween/tween.h"

namespace nautilo {

eng::SequenceHandle Guide_HandRub::Stroke() {
  eng::Transform* hand = Icon();
  if (!hand) return {};
  eng::Transform* from = dest1.get();
  eng::Transform* to = dest2.get();
  if (!from || !to) {
    eng::Log::Warning("Guide_HandRub on '" + gameObject().name() + "' needs dest1 and dest2; the hint stays hidden");
    return {};
  }
  eng::Handle<eng::Transform> handle(hand);
  const eng::Vec3 a = from->position();
  const eng::Vec3 b = to->position();
  return NewActionSequence()
      .AppendCallback([handle, a] {
        // Puts the hand on dest1 first, so the opening move does not start from wherever the hand
        // was left.
        if (eng::Transform* t = handle.get()) t->set_position(a);
      })
      .Append(eng::Tween::Move(*hand, b, animTime / 2))
      .Append(eng::Tween::Move(*hand, a, animTime / 2));
}

void Guide_HandRub::RubLoop() { LoopShown(Stroke()); }

void Guide_HandRub::Rub() { PlayOnce(Stroke()); }

}  // namespace nautilo
