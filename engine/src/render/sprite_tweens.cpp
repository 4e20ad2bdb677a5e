#include "eng/render/sprite_tweens.h"

#include "eng/render/sprite_renderer.h"

namespace eng {

TweenHandle Tween::Color(SpriteRenderer& renderer, eng::Color to, float duration) {
  SpriteRenderer* r = &renderer;
  return Tween::To(
      r, [r] { return r->color(); }, [r](eng::Color c) { r->set_color(c); }, to, duration);
}

TweenHandle Tween::Fade(SpriteRenderer& renderer, float alpha, float duration) {
  SpriteRenderer* r = &renderer;
  // Only alpha moves: another tween may be changing the rgb at the same time.
  return Tween::To(
      r, [r] { return r->color().a; }, [r](float a) { r->set_color(r->color().WithAlpha(a)); }, alpha, duration);
}

}  // namespace eng
