/*
 * Chooses a sprite by language and hands it to the image or renderer found on the object,
 * searching again while neither is known.
 */
#include "game/core/update_sprite_by_language.h"

#include "eng/scene/game_object.h"

namespace nautilo {

void UpdateSpriteByLanguage::Awake() { FindTargets(); }

void UpdateSpriteByLanguage::FindTargets() {
  image = GetComponent<eng::Image>();
  spriteRenderer = GetComponent<eng::SpriteRenderer>();
}

void UpdateSpriteByLanguage::UpdateByLanguage(ELanguage language) {
  // A picture left unset is not replaced by the other one; the null pointer is passed on.
  const std::shared_ptr<eng::Sprite>& sprite = language == ELanguage::Korean ? korSprite : engSprite;
  // A builder may add the image or renderer after this component.
  if (!image && !spriteRenderer) FindTargets();
  if (eng::Image* ui = image.get()) {
    ui->set_sprite(sprite);
  } else if (eng::SpriteRenderer* renderer = spriteRenderer.get()) {
    renderer->set_sprite(sprite);
  }
}

}  // namespace nautilo
