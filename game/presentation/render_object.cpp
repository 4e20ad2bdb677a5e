/*
 * Shows a sprite or a clip on one object, with renderType deciding which of the two renderer
 * handles counts. Awake sets both from the components already present. The sprite and clip
 * overloads of SetRenderer reuse the live renderer of their own kind or build a new one, and the
 * RenderAsset overload picks between them. DestroyRenderer brings the object back to None, which
 * is the state a swap to the other kind starts from.
 */
#include "game/presentation/render_object.h"

#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/render/sorting_group.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/game_object.h"
#include "eng/scene/world.h"

namespace nautilo {

// The untyped pointer lets both kinds share one return type, so the caller needs renderType to
// know what it points to. An asset filled in for the other kind is ignored.
std::shared_ptr<const void> RenderAsset::Asset() const {
  switch (renderType) {
    case ERenderType::SwfClip:
      return swfClipAsset;
    case ERenderType::SpriteRenderer:
      return sprite;
    default:
      return nullptr;
  }
}

eng::SpriteRenderer* RenderObject::SpriteRenderer() const { return _spriteRenderer.get(); }
eng::VectorClip* RenderObject::SwfClip() const { return _swfClip.get(); }
eng::SortingGroup* RenderObject::SortingGroup() const { return _sortingGroup.get(); }

void RenderObject::Awake() {
  eng::SortingGroup* group = GetComponent<eng::SortingGroup>();
  if (!group) group = gameObject().AddComponent<eng::SortingGroup>();
  _sortingGroup = group;
  _spriteRenderer = GetComponent<eng::SpriteRenderer>();
  _swfClip = GetComponent<eng::VectorClip>();
  // With both components present the sprite renderer wins; SwfClip() still returns the clip, but
  // SetAlpha and the swaps go by renderType.
  if (_spriteRenderer.get()) renderType = ERenderType::SpriteRenderer;
  else if (_swfClip.get()) renderType = ERenderType::SwfClip;
  else renderType = ERenderType::None;
}

void RenderObject::SetRenderer(const std::shared_ptr<eng::Sprite>& sprite) {
  if (renderType == ERenderType::SwfClip) DestroyRenderer();
  // The kind alone is not enough: if the handle is empty, the code goes on to add a new renderer.
  if (eng::SpriteRenderer* shown = _spriteRenderer.get(); shown && renderType == ERenderType::SpriteRenderer) {
    shown->set_sprite(sprite);
    return;
  }
  auto* renderer = gameObject().AddComponent<eng::SpriteRenderer>();
  if (sprite) gameObject().set_name(sprite->name());
  renderer->set_sprite(sprite);
  _spriteRenderer = renderer;
  renderType = ERenderType::SpriteRenderer;
}

void RenderObject::SetRenderer(const std::shared_ptr<eng::ClipAsset>& clipAsset) {
  if (eng::VectorClip* shown = _swfClip.get(); shown && renderType == ERenderType::SwfClip) {
    shown->set_clip(clipAsset);
    return;
  }
  if (renderType == ERenderType::SpriteRenderer) DestroyRenderer();
  eng::VectorClipController* controller = eng::AddClipPlayer(gameObject(), clipAsset);
  if (clipAsset) gameObject().set_name(clipAsset->name);
  _swfClip = controller->clip();
  renderType = ERenderType::SwfClip;
  controller->PlayFromStart();
}

void RenderObject::SetRenderer(const RenderAsset& asset) {
  switch (asset.renderType) {
    case ERenderType::SpriteRenderer:
      SetRenderer(asset.sprite);
      break;
    case ERenderType::SwfClip:
      SetRenderer(asset.swfClipAsset);
      break;
    // None and Skeleton both end here, so an asset of either kind clears the object.
    default:
      DestroyRenderer();
      break;
  }
}

void RenderObject::SetScale(eng::Vec3 scale) {
  if (renderType == ERenderType::SpriteRenderer || renderType == ERenderType::SwfClip)
    transform().set_localScale(scale);
}

void RenderObject::SetAlpha(float alpha) {
  if (renderType == ERenderType::SwfClip) {
    if (eng::VectorClip* clip = _swfClip.get()) clip->set_alpha(alpha);
  } else if (renderType == ERenderType::SpriteRenderer) {
    if (eng::SpriteRenderer* r = _spriteRenderer.get()) r->set_color(r->color().WithAlpha(alpha));
  }
}

void RenderObject::DestroyRenderer() {
  if (renderType == ERenderType::SwfClip) {
    eng::RemoveClipPlayer(gameObject());
    // Reset by hand so that SwfClip() returns null at once, whenever the removal itself takes
    // effect.
    _swfClip.reset();
  } else if (renderType == ERenderType::SpriteRenderer) {
    eng::Destroy(_spriteRenderer.get());
    _spriteRenderer.reset();
  }
  renderType = ERenderType::None;
}

}  // namespace nautilo
