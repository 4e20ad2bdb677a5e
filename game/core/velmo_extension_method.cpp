/*
 * Changes alpha, sorting and scale on one object or on its whole tree. SetTextureOrder and
 * SetAlpha on an object pick a single component, sprite renderer first, and throw when it has
 * neither kind. The tree calls loop over one component type after another, inactive children
 * included, and simply do nothing where none is found. Setters write their value at once, while
 * the fades and the pop-in start tweens that run on after the call returns.
 */
#include "game/core/velmo_extension_method.h"

#include "eng/anim/anim_tweens.h"
#include "eng/render/sprite_tweens.h"
#include "eng/tween/tween.h"
#include "eng/tween/tweens.h"
#include "eng/ui/canvas.h"
#include "eng/ui/graphic.h"
#include "eng/ui/image.h"
#include "eng/ui/text.h"
#include "eng/ui/ui_tween.h"

namespace nautilo {

namespace {
constexpr const char* kNoOrderTarget = "order를 설정할 컴포턴트가 없습니다.";
constexpr const char* kNoAlphaTarget = "alpha를 설정할 컴포턴트가 없습니다.";

// Shifts instead of setting, so renderers keep their order among themselves: with delta 10, orders
// 2 and 5 become 12 and 15.
void AddOrder(eng::GameObject& object, int delta) {
  for (eng::Renderer2D* r : object.GetComponentsInChildren<eng::Renderer2D>(true)) {
    // The Renderer2D search can return canvases too, so they are filtered out here.
    if (dynamic_cast<eng::Canvas*>(r)) continue;
    r->set_sortingOrder(r->sortingOrder() + delta);
  }
}
}  // namespace

// With both components present only the sprite renderer changes; the clip keeps its order.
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

// Unlike FadeChildren, this leaves UI images and labels alone and does not stop fades already
// running.
void VelmoExtensionMethod::SetChildrenAlpha(eng::GameObject& object, float alpha) {
  for (auto* sprite : object.GetComponentsInChildren<eng::SpriteRenderer>(true)) SetAlpha(*sprite, alpha);
  for (auto* clip : object.GetComponentsInChildren<eng::VectorClip>(true)) SetAlpha(*clip, alpha);
}

void VelmoExtensionMethod::FadeChildren(eng::GameObject& object, float alpha, float fadeTime) {
  Kill(object);
  // Tagged with the root, so Kill(root) finds them; each still ends with its
  // own component.
  const eng::TweenTag tag(&object);
  for (auto* sprite : object.GetComponentsInChildren<eng::SpriteRenderer>(true))
    eng::Tween::Fade(*sprite, alpha, fadeTime).SetTarget(tag);
  for (auto* clip : object.GetComponentsInChildren<eng::VectorClip>(true))
    eng::Tween::Fade(*clip, alpha, fadeTime).SetTarget(tag);
  for (auto* image : object.GetComponentsInChildren<eng::Image>(true))
    eng::Tween::Fade(*image, alpha, fadeTime).SetTarget(tag);
  for (auto* text : object.GetComponentsInChildren<eng::Text>(true))
    eng::Tween::Fade(*text, alpha, fadeTime).SetTarget(tag);
}

void VelmoExtensionMethod::Kill(eng::GameObject& object) {
  eng::Tweens::Kill(eng::TweenTag(static_cast<int64_t>(object.GetInstanceID())), false);
}

void VelmoExtensionMethod::Fade(eng::VectorClip& clip, float alpha, float fadeTime) {
  // Untagged: Kill of the clip's object leaves it running.
  eng::Tween::Fade(clip, alpha, fadeTime).SetTarget(eng::TweenTag());
}

void VelmoExtensionMethod::SetLayer(eng::GameObject& object, const std::string& layerName) {
  for (auto* sprite : object.GetComponentsInChildren<eng::SpriteRenderer>(true))
    sprite->set_sortingLayerName(layerName);
  for (auto* clip : object.GetComponentsInChildren<eng::VectorClip>(true)) clip->set_sortingLayerName(layerName);
}

float VelmoExtensionMethod::GetTime(const eng::VectorClip& clip, int frameCount) {
  const float rate = clip.frameRate();
  // 45 frames at 30 per second give 1.5; the test also keeps a zero rate out of the division.
  return rate > 0 ? static_cast<float>(frameCount) / rate : 0.0f;
}

void VelmoExtensionMethod::IncreaseZOrder(eng::GameObject& object, int value) { AddOrder(object, value); }

// Reverses IncreaseZOrder of the same value: 5 raised by 3 is 8, lowered by 3 is 5 again.
void VelmoExtensionMethod::DecreaseZOrder(eng::GameObject& object, int value) { AddOrder(object, -value); }

void VelmoExtensionMethod::ScaleAnimation(eng::Transform& transform) {
  // Set before the tween so that growth starts from 0.7. The object's earlier scale is lost: it
  // ends at 1, after out-back briefly overshoots it.
  transform.set_localScale({0.7f, 0.7f, 1.0f});
  eng::Tween::Scale(transform, eng::Vec3{1, 1, 1}, 0.3f).SetEase(eng::Ease::OutBack);
}

}  // namespace nautilo
