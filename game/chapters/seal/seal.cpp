/*
 * Animates one seal with tweens, each tagged with the object it changes so that a later call can
 * find and kill it. The tween on the seal's transform is itself the airborne state; doubleJumping
 * only marks the second hop. Awake has to store the ground position before the first Jump, which
 * lands there.
 */
#include "game/chapters/seal/seal.h"

#include "eng/tween/tween.h"
#include "eng/tween/tweens.h"
#include "game/audio/audio_controller.h"
#include "game/core/velmo_extension_method.h"

namespace nautilo {

void Seal::Awake() { groundPosition = transform().position(); }

bool Seal::IsJumping() const { return eng::Tweens::IsTweening(&transform()); }

void Seal::Jump() {
  if (doubleJumping) return;
  // Has to be read before the Kill below, which removes the very tween IsJumping looks for.
  if (IsJumping()) doubleJumping = true;
  eng::Tweens::Kill(&transform());
  if (SwfSimpleAnimator* a = animator.get()) a->Play("jump");
  const eng::Handle<Seal> self(this);
  eng::Tween::Jump(transform(), groundPosition, jumpPower, 1, jumpDuration).SetTarget(&transform()).OnComplete([self] {
    Seal* seal = self.get();
    if (!seal) return;
    seal->doubleJumping = false;
    if (SwfSimpleAnimator* a = seal->animator.get()) a->Play("idle");
    if (SwfSimpleAnimation* s = seal->shadow.get()) s->Play();
  });
  AudioController::PlayClipByKeyFor(*this, "Seal", "jump02");

  SwfSimpleAnimation* s = shadow.get();
  if (!s) return;
  eng::Transform& st = s->transform();
  eng::Tweens::Kill(&st);
  const eng::Vec3 scale = st.localScale();
  eng::Tween::Sequence()
      .Append(eng::Tween::Scale(st, scale * 0.5f, jumpDuration / 2))
      .Append(eng::Tween::Scale(st, scale, jumpDuration / 2))
      .SetTarget(&st);
}

// With steps of 0.2 s the alpha is 0 at once, 1 at 0.2 s, 0 at 0.4 s and 1 from 0.6 s on. Killing
// a clip's old sequence lets a new hit restart its blink.
void Seal::Blink() {
  for (const eng::Handle<eng::VectorClip>& h : clips) {
    eng::VectorClip* clip = h.get();
    if (!clip) continue;
    eng::Tweens::Kill(clip);
    clip->set_alpha(0);
    auto set = [h](float a) {
      return [h, a] {
        if (eng::VectorClip* c = h.get()) c->set_alpha(a);
      };
    };
    eng::Tween::Sequence()
        .AppendInterval(BLINK_STEP_TIME)
        .AppendCallback(set(1))
        .AppendInterval(BLINK_STEP_TIME)
        .AppendCallback(set(0))
        .AppendInterval(BLINK_STEP_TIME)
        .AppendCallback(set(1))
        .SetTarget(clip);
  }
}

// Kills no tween, so a seal caught in the air still comes down while it fades.
void Seal::Off(float fadeTime) {
  if (UserInput* in = input.get()) in->set_enabled(false);
  VelmoExtensionMethod::FadeChildren(gameObject(), 0, fadeTime);
  if (SwfSimpleAnimation* s = shadow.get()) VelmoExtensionMethod::FadeChildren(s->gameObject(), 0, fadeTime);
}

}  // namespace nautilo
