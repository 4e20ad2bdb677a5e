#include "eng/anim/anim_tweens.h"

#include "eng/anim/skeleton_animation.h"
#include "eng/anim/vector_clip.h"

namespace eng {

// Capturing the raw pointer is safe: the component is the tween's target,
// and the tween ends before it would outlive it.
TweenHandle Tween::Color(VectorClip& clip, eng::Color to, float duration) {
  VectorClip* c = &clip;
  return Tween::To(
      c, [c] { return c->tint(); }, [c](eng::Color v) { c->set_tint(v); }, to, duration);
}

TweenHandle Tween::Fade(VectorClip& clip, float to, float duration) {
  VectorClip* c = &clip;
  return Tween::To(
      c, [c] { return c->alpha(); }, [c](float v) { c->set_alpha(v); }, to, duration);
}

TweenHandle Tween::Color(SkeletonAnimation& skeleton, eng::Color to, float duration) {
  SkeletonAnimation* s = &skeleton;
  return Tween::To(
      s, [s] { return s->color(); }, [s](eng::Color v) { s->set_color(v); }, to, duration);
}

TweenHandle Tween::Fade(SkeletonAnimation& skeleton, float to, float duration) {
  SkeletonAnimation* s = &skeleton;
  return Tween::To(
      s, [s] { return s->alpha(); }, [s](float v) { s->set_alpha(v); }, to, duration);
}

}  // namespace eng
