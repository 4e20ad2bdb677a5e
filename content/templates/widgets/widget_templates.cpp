/*
 * Sets up the correct / wrong mark: the registered builder gives an object a sprite renderer and a
 * Sign, then hands the Sign its two sprites and two clips.
 */
#include "content/templates/widgets/widget_templates.h"

#include <memory>
#include <string>

#include "content/templates/widgets/ui_kit.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/game_object.h"
#include "eng/scene/templates.h"
#include "game/presentation/sign.h"

namespace nautilo::content {

namespace {

void BuildSign(eng::GameObject& root) {
  auto* renderer = root.AddComponent<eng::SpriteRenderer>();
  renderer->set_sortingLayerName("WorldUI");
  renderer->set_sortingOrder(50);
  auto* sign = root.AddComponent<Sign>();
  sign->correct = UiSprite("UI/Sign/correct");
  sign->wrong = UiSprite("UI/Sign/wrong");
  sign->correctClip = UiClip("Sound/Common/success");
  sign->wrongClip = UiClip("Sound/Common/fail");
  // The mark starts on the correct sprite, or on none when that art is missing, since UiSprite
  // then gives nullptr.
  renderer->set_sprite(sign->correct);
}

}  // namespace

void RegisterWidgetTemplates() {
  RegisterUiResourceLoaders();
  if (!eng::Templates::IsRegistered(Sign::TEMPLATE_PATH)) eng::Templates::Register(Sign::TEMPLATE_PATH, BuildSign);
}

}  // namespace nautilo::content
