#include "game/core/velmo_extension_method.h"

#include "eng/tween/tween.h"
#include "eng/tween/tweens.h"
#include "eng/ui/canvas.h"
#include "eng/ui/graphic.h"
#include "eng/ui/image.h"
#include "eng/ui/text.h"

namespace nautilo {

namespace {
constexpr const char* kNoOrderTarget = "order를 설정할 컴포턴트가 없습니다.";
constexpr const char* kNoAlphaTarget = "alpha를 설정할 컴포턴트가 없습니다.";

// An alpha tween of one component, tagged with the tree's root. The handle
// check keeps it harmless when the component goes before the root does.
template <class C, class Get, class Set>
void TweenAlpha(C& component, float alpha, float fadeTime, eng::TweenTag tag, Get get, Set set) {
  eng::Handle<C> h(&component);
  auto tween = eng::Tween::To(
      [h, get, alpha] {
        C* c = h.get();
        return c ? get(*c) : alpha;
      },
      [h, set](float a) {
        if (C* c = h.get()) set(*c, a);
      },
      alpha, fadeTime);
  if (!tag.empty()) tween.SetTarget(tag);
}

void AddOrder(eng::GameObject& object, int delta) {
  for (eng::Renderer2D* r : object.GetComponentsInChildren<eng::Renderer2D>(true)) {
    if (dynamic_cast<eng::Canvas*>(r)) continue;
    r->set_sortingOrder(r->sortingOrder() + delta);
  }
}
}  // namespace

void VelmoExtensionMethod::SetTextureOrder(eng::GameObject& object, int order) {
  if (auto* sprite = object.GetComponent<eng::SpriteRenderer>()) {
    sprite->set_sortingOrder(order);
  } else if (auto* clip = object.GetComponent<eng::VectorClip>()) {
    clip->set_sortingOrder(order);
  } else {
    throw eng::ArgumentError(kNoOrderTarget);
  }
}

void VelmoExtensionMethod::SetAlpha(eng::GameObject& object, float alpha) {
  if (auto* sprite = object.GetComponent<eng::SpriteRenderer>()) {
    SetAlpha(*sprite, alpha);
  } else if (auto* clip = object.GetComponent<eng::VectorClip>()) {
    SetAlpha(*clip, alpha);
  } else {
    throw eng::ArgumentError(kNoAlphaTarget);
  }
}

void VelmoExtensionMethod::SetAlpha(eng::SpriteRenderer& renderer, float alpha) {
  renderer.set_color(renderer.color().WithAlpha(alpha));
}

void VelmoExtensionMethod::SetAlpha(eng::VectorClip& clip, float alpha) { clip.set_tint(clip.tint().WithAlpha(alpha)); }

void VelmoExtensionMethod::SetChildrenAlpha(eng::GameObject& object, float alpha) {
  for (auto* sprite : object.GetComponentsInChildren<eng::SpriteRenderer>(true)) SetAlpha(*sprite, alpha);
  for (auto* clip : object.GetComponentsInChildren<eng::VectorClip>(true)) SetAlpha(*clip, alpha);
}

void VelmoExtensionMethod::FadeChildren(eng::GameObject& object, float alpha, float fadeTime) {
  Kill(object);
  const eng::TweenTag tag(&object);
  for (auto* sprite : object.GetComponentsInChildren<eng::SpriteRenderer>(true))
    TweenAlpha(*sprite, alpha, fadeTime, tag, [](eng::SpriteRenderer& r) { return r.color().a; },
               [](eng::SpriteRenderer& r, float a) { SetAlpha(r, a); });
  for (auto* clip : object.GetComponentsInChildren<eng::VectorClip>(true))
    TweenAlpha(*clip, alpha, fadeTime, tag, [](eng::VectorClip& c) { return c.alpha(); },
               [](eng::VectorClip& c, float a) { SetAlpha(c, a); });
  for (auto* image : object.GetComponentsInChildren<eng::Image>(true))
    TweenAlpha(*image, alpha, fadeTime, tag, [](eng::Image& g) { return g.alpha(); },
               [](eng::Image& g, float a) { g.set_alpha(a); });
  for (auto* text : object.GetComponentsInChildren<eng::Text>(true))
    TweenAlpha(*text, alpha, fadeTime, tag, [](eng::Text& g) { return g.alpha(); },
               [](eng::Text& g, float a) { g.set_alpha(a); });
}

void VelmoExtensionMethod::Kill(eng::GameObject& object) {
  eng::Tweens::Kill(eng::TweenTag(static_cast<int64_t>(object.GetInstanceID())), false);
}

void VelmoExtensionMethod::Fade(eng::VectorClip& clip, float alpha, float fadeTime) {
  TweenAlpha(clip, alpha, fadeTime, eng::TweenTag(), [](eng::VectorClip& c) { return c.alpha(); },
             [](eng::VectorClip& c, float a) { SetAlpha(c, a); });
}

void VelmoExtensionMethod::SetLayer(eng::GameObject& object, const std::string& layerName) {
  for (auto* sprite : object.GetComponentsInChildren<eng::SpriteRenderer>(true)) sprite->set_sortingLayerName(layerName);
  for (auto* clip : object.GetComponentsInChildren<eng::VectorClip>(true)) clip->set_sortingLayerName(layerName);
}

float VelmoExtensionMethod::GetTime(const eng::VectorClip& clip, int frameCount) {
  const float rate = clip.frameRate();
  return rate > 0 ? static_cast<float>(frameCount) / rate : 0.0f;
}

void VelmoExtensionMethod::IncreaseZOrder(eng::GameObject& object, int value) { AddOrder(object, value); }

void VelmoExtensionMethod::DecreaseZOrder(eng::GameObject& object, int value) { AddOrder(object, -value); }

void VelmoExtensionMethod::ScaleAnimation(eng::Transform& transform) {
  transform.set_localScale({0.7f, 0.7f, 1.0f});
  eng::Tween::Scale(transform, eng::Vec3{1, 1, 1}, 0.3f).SetEase(eng::Ease::OutBack);
}

}  // namespace nautilo
