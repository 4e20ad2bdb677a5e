#include "game/presentation/effect_click.h"

#include "eng/render/sprite_renderer.h"
#include "eng/scene/game_object.h"
#include "eng/scene/world.h"
#include "game/audio/sound_extension_method.h"

namespace nautilo {

void Effect_Click::Play() { StartTask(CPlay()); }

eng::Task Effect_Click::CPlay() {
  SoundExtensionMethod::PlaySound(effAudClip, 1.0f);
  eng::GameObject* child = eng::GameObject::Create("eff parent", &transform());
  child->transform().set_localPosition({0, 0, 0});
  child->transform().set_localScale({1, 1, 1});
  auto* renderer = child->AddComponent<eng::SpriteRenderer>();
  renderer->set_sortingLayerName("WorldUI");
  renderer->set_sortingOrder(SORTING_ORDER);
  eng::Handle<eng::SpriteRenderer> shown(renderer);

  // The task ends with this object, so `this` stays valid across the waits;
  // the renderer is re-resolved, as game code may remove the child.
  for (size_t i = 1; i < effectSprites.size(); ++i) {
    if (eng::SpriteRenderer* r = shown.get()) r->set_sprite(effectSprites[i]);
    co_await eng::WaitSeconds{FRAME_TIME};
  }
  eng::Destroy(&gameObject());
}

}  // namespace nautilo
