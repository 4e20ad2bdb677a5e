#include "eng/anim/anim_tweens.h"

#include "eng/anim/skeleton_animation.h"
#include "eng/anim/vector_clip.h"
#include "eng/tween/tween.h"

namespace eng {

// Capturing the raw pointer is safe: the component is the tween's target,
// and the tween ends before it would outlive it.
TweenHandle TweenClipTint(VectorClip& clip, Color to, float duration) {
  VectorClip* c = &clip;
  return Tween::To(c, [c] { return c->tint(); }, [c](Color v) { c->set_tint(v); }, to, duration);
}

TweenHandle TweenClipAlpha(VectorClip& clip, float to, float duration) {
  VectorClip* c = &clip;
  return Tween::To(c, [c] { return c->alpha(); }, [c](float v) { c->set_alpha(v); }, to, duration);
}

TweenHandle TweenSkeletonColor(SkeletonAnimation& skeleton, Color to, float duration) {
  SkeletonAnimation* s = &skeleton;
  return Tween::To(s, [s] { return s->color(); }, [s](Color v) { s->set_color(v); }, to, duration);
}

TweenHandle TweenSkeletonAlpha(SkeletonAnimation& skeleton, float to, float duration) {
  SkeletonAnimation* s = &skeleton;
  return Tween::To(s, [s] { return s->alpha(); }, [s](float v) { s->set_alpha(v); }, to, duration);
}

}  // namespace eng
