#include "content/templates/loading/loading_template.h"

#include <string>

#include "content/templates/widgets/ui_kit.h"
#include "eng/scene/game_object.h"
#include "eng/scene/templates.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "game/core/loading.h"
#include "game/core/loading_sprite_changer.h"

namespace nautilo::content {

namespace {

constexpr int kFrameCount = 6;
constexpr eng::Vec2 kFrameSize{384, 256};
constexpr float kBubbleSize = 520;
// The deep sea; LoadingSpriteChanger gives it its alpha.
constexpr eng::Color kDeepSea = eng::Color::FromRgba8(0x0F, 0x2A, 0x48);

void BuildLoading(eng::GameObject& root) {
  eng::RectTransform& canvasRect = *CreateOverlayCanvas(&root.transform(), "Popup", kLoadingSortingOrder);

  eng::RectTransform* dim = CreateStretched("Bg", canvasRect);
  eng::Image* bg = AddImage(*dim, "", kDeepSea);
  bg->raycastTarget = true;  // nothing below takes a touch while a chapter loads

  eng::RectTransform* panel = CreateStretched("LoadingPanel", canvasRect);
  // A bubble behind the little swimmer, so it reads as its own thing over
  // whatever the dimmed screen shows.
  eng::RectTransform* bubble = CreateRect("Bubble", *panel, {0.5f, 0.5f}, {0, 0}, {kBubbleSize, kBubbleSize});
  AddImage(*bubble, "UI/Lobby/plate", kWhite)->raycastTarget = false;
  eng::RectTransform* frame = CreateRect("Tamlo", *panel, {0.5f, 0.5f}, {0, 0}, kFrameSize);
  eng::Image* tamlo = AddImage(*frame, "Art/Loading/frame_0", kWhite);
  tamlo->raycastTarget = false;

  auto* changer = root.AddComponent<LoadingSpriteChanger>();
  changer->bg = bg;
  changer->tamlo = tamlo;
  changer->loadingPanel = &panel->gameObject();
  changer->sprites.clear();
  for (int i = 0; i < kFrameCount; ++i)
    if (auto sprite = UiSprite("Art/Loading/frame_" + std::to_string(i))) changer->sprites.push_back(sprite);
}

}  // namespace

void RegisterLoadingTemplate() {
  if (!eng::Templates::IsRegistered(Loading::TEMPLATE_PATH))
    eng::Templates::Register(Loading::TEMPLATE_PATH, BuildLoading);
}

}  // namespace nautilo::content
