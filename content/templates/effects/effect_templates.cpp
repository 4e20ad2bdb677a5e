/*
 * Registers builders for the three effect templates under the paths VelmoEffect names. Each
 * builder only adds one effect component to the root it is given and fills in its sprites and
 * sound through the UI kit; it plays nothing itself.
 */
#include "content/templates/effects/effect_templates.h"

#include "content/templates/widgets/ui_kit.h"
#include "eng/scene/game_object.h"
#include "eng/scene/templates.h"
#include "game/presentation/effect_bling.h"
#include "game/presentation/effect_click.h"
#include "game/presentation/effect_twinkle.h"
#include "game/presentation/velmo_effect.h"

namespace nautilo::content {

namespace {

void BuildBling(eng::GameObject& root) {
  auto* bling = root.AddComponent<Effect_Bling>();
  bling->blingSprite = UiSprite("Art/Effects/sparkle");
  bling->audClip = UiClip("Sound/Common/sparkle");
}

void BuildTwinkle(eng::GameObject& root) {
  auto* twinkle = root.AddComponent<Effect_Twinkle>();
  twinkle->twinkleSprite = UiSprite("Art/Effects/twinkle");
  twinkle->audClip = UiClip("Sound/Common/twinkle");
}

void BuildClick(eng::GameObject& root) {
  // A picture's place in this list is its frame number, so the resting picture has to stay first
  // or the splash frames shift by one.
  auto* click = root.AddComponent<Effect_Click>();
  // Frame 0 is the resting picture and is never shown: the splash starts
  // already open (frames 1 to 4).
  click->effectSprites = {UiSprite("Art/Effects/click_splash_0"), UiSprite("Art/Effects/click_splash_1"),
                          UiSprite("Art/Effects/click_splash_2"), UiSprite("Art/Effects/click_splash_3"),
                          UiSprite("Art/Effects/click_splash_4")};
  click->effAudClip = UiClip("Sound/Common/click");
}

// A path that is already taken keeps its first builder.
void RegisterOnce(const char* path, void (*builder)(eng::GameObject&)) {
  if (!eng::Templates::IsRegistered(path)) eng::Templates::Register(path, builder);
}

}  // namespace

void RegisterEffectTemplates() {
  // The builders get their art and sound through the UI kit, so its loaders go in before the
  // templates.
  RegisterUiResourceLoaders();
  RegisterOnce(VelmoEffect::BLING_PATH, BuildBling);
  RegisterOnce(VelmoEffect::TWINKLE_PATH, BuildTwinkle);
  RegisterOnce(VelmoEffect::CLICK_PATH, BuildClick);
}

}  // namespace nautilo::content
