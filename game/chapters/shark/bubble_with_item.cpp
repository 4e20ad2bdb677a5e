/*
 * Fills a bubble's item places and tints its clip; each call does nothing when its handle is
 * empty, and an item gets its content before it is made active.
 */
#include "game/chapters/shark/bubble_with_item.h"

#include <utility>

#include "eng/scene/game_object.h"

namespace nautilo {

void BubbleWithItem::ShowClipItem(std::shared_ptr<eng::ClipAsset> clip) {
  eng::VectorClip* item = swfItem.get();
  if (!item) return;
  item->set_clip(std::move(clip));
  item->gameObject().SetActive(true);
}

void BubbleWithItem::ShowSpriteItem(std::shared_ptr<eng::Sprite> sprite) {
  eng::SpriteRenderer* item = spriteItem.get();
  if (!item) return;
  item->set_sprite(std::move(sprite));
  item->gameObject().SetActive(true);
}

void BubbleWithItem::TintBubble(eng::Color color) {
  eng::VectorClip* clip = bubble.get();
  if (!clip) return;
  // The caller's alpha is dropped: a tint with alpha 1 on a clip at 0.4 leaves it at 0.4.
  color.a = clip->tint().a;
  clip->set_tint(color);
}

}  // namespace nautilo
