/*
 * Keeps the playback of animated hints in order. Guide holds one action sequence at a time and
 * kills the old one before making another; HandGuide ties a given sequence to the showing and
 * hiding of its icon. Start runs OnFirstFrame before it may schedule Loop.
 */
#include "game/presentation/guide.h"

#include "eng/core/log.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"
#include "eng/tween/tween.h"
#include "eng/tween/tweens.h"

namespace nautilo {

void Guide::KillActionSequence() {
  actionSequence.Kill();
  actionSequence = {};
  eng::Tweens::Kill(eng::TweenTag(this));
}

eng::SequenceHandle Guide::NewActionSequence() {
  KillActionSequence();
  actionSequence = eng::Tween::Sequence().SetTarget(eng::TweenTag(this));
  return actionSequence;
}

void HandGuide::Start() {
  OnFirstFrame();
  if (!loopOnAwake) return;
  StartTask(CAwakeLoop());
}

eng::Task HandGuide::CAwakeLoop() {
  co_await eng::WaitSeconds{awakeDelay};
  Loop();
}

void HandGuide::PlayOnce(eng::SequenceHandle seq) {
  if (!seq) return;
  seq.OnStart([this] { ShowIcon(true); }).OnComplete([this] { ShowIcon(false); });
}

// Only hides the icon. The sequence passed in has to show it in each round, since the step added
// here hides it again before the pause.
void HandGuide::LoopHidden(eng::SequenceHandle seq, float loopDelay) {
  if (!seq) return;
  seq.AppendCallback([this] { ShowIcon(false); }).AppendInterval(loopDelay).SetLoops(-1);
}

void HandGuide::LoopShown(eng::SequenceHandle seq) {
  if (!seq) return;
  seq.OnStart([this] { ShowIcon(true); }).SetLoops(-1);
}

eng::Transform* HandGuide::Icon() const {
  eng::Transform* t = icon.get();
  if (!t)
    eng::Log::Warning(TypeName() + " on '" + gameObject().name() + "' has no icon to show; the hint stays hidden");
  return t;
}

void HandGuide::ShowIcon(bool shown) const {
  if (eng::Transform* t = icon.get()) t->gameObject().SetActive(shown);
}

}  // namespace nautilo
