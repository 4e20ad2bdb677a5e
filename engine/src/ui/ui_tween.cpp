/*
 * Builds tweens for UI properties by handing Tween::To a target pointer, a getter, a setter, an
 * end value and a duration. The lambdas hold a raw pointer and own nothing, so the object must be
 * alive whenever they run.
 */
#include "eng/ui/ui_tween.h"

#include "eng/ui/canvas_group.h"
#include "eng/ui/graphic.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/slider.h"

namespace eng {

// On a Text, each step that changes the 8-bit rgb makes the next draw rasterise the label again.
TweenHandle Tween::Color(Graphic& g, eng::Color to, float duration) {
  Graphic* p = &g;
  return Tween::To(
      p, [p] { return p->color(); }, [p](eng::Color c) { p->set_color(c); }, to, duration);
}

TweenHandle Tween::Fade(Graphic& g, float alpha, float duration) {
  Graphic* p = &g;
  return Tween::To(
      p, [p] { return p->alpha(); }, [p](float a) { p->set_alpha(a); }, alpha, duration);
}

TweenHandle Tween::Fade(CanvasGroup& group, float alpha, float duration) {
  CanvasGroup* p = &group;
  return Tween::To(
      p, [p] { return p->alpha; }, [p](float a) { p->alpha = a; }, alpha, duration);
}

TweenHandle Tween::Size(RectTransform& rt, Vec2 to, float duration) {
  RectTransform* p = &rt;
  return Tween::To(
      p, [p] { return p->sizeDelta(); }, [p](Vec2 s) { p->set_sizeDelta(s); }, to, duration);
}

TweenHandle Tween::AnchorPos(RectTransform& rt, Vec2 to, float duration) {
  RectTransform* p = &rt;
  return Tween::To(
      p, [p] { return p->anchoredPosition(); }, [p](Vec2 v) { p->set_anchoredPosition(v); }, to, duration);
}

TweenHandle Tween::FillAmount(Image& image, float to, float duration) {
  Image* p = &image;
  return Tween::To(
      p, [p] { return p->fillAmount(); }, [p](float f) { p->set_fillAmount(f); }, to, duration);
}

// Steps go through set_value, so they are clamped, rounded for whole-number sliders, and reported
// through onValueChanged when the value changes.
TweenHandle Tween::Value(Slider& slider, float to, float duration) {
  Slider* p = &slider;
  return Tween::To(
      p, [p] { return p->value(); }, [p](float v) { p->set_value(v); }, to, duration);
}

}  // namespace eng
