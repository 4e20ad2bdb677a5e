#include "content/scenes/lobby/lobby_carousel.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "content/templates/widgets/ui_kit.h"
#include "eng/anim/clip_asset.h"
#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/core/log.h"
#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"
#include "eng/ui/button.h"
#include "eng/ui/canvas.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/scroll_rect.h"
#include "game/core/scale_animation.h"

namespace nautilo::content {

namespace {

// At 1920x1080: the centre plate is 480 px, the side plates about 330 px,
// one full side item each way and a peek of the next ones at the edges.
constexpr float kPlateSize = 480;
constexpr float kViewHeight = 760;
// The box an animal is fitted into on its plate (canvas px).
constexpr eng::Vec2 kAnimalBox{370, 290};
constexpr int kItemDistance = 520;
constexpr float kCenterY = 30;
constexpr float kSideY = -50;
constexpr float kSideScale = 0.68f;
constexpr eng::Color kSideTint{0.78f, 0.85f, 0.93f, 1};
// Slides across one item in about a third of a second; growth and tint
// settle in about a sixth.
constexpr float kSnapSpeed = 1800;
constexpr float kChangeScaleSpeed = 2;
constexpr float kChangePositionSpeed = 400;

void AddAnimal(eng::RectTransform& item, std::string_view name, LoopScrollItem& scrollItem) {
  const std::string path = CarouselClipPath(name);
  std::shared_ptr<eng::ClipAsset> asset = eng::Resources::LoadOrNull<eng::ClipAsset>(path);
  if (!asset) {
    eng::Log::Error("lobby carousel: the clip \"" + path + "\" is missing; the " + std::string(name) +
                    " plate stays empty");
    return;
  }
  eng::GameObject* animal = eng::GameObject::Create("Animal", &item);
  eng::VectorClipController* player = eng::AddClipPlayer(*animal, asset);
  player->set_loopMode(eng::ClipLoopMode::Loop);
  // Fitted by its first frame, centred on the plate, so every animal is as
  // big as its plate allows whatever its own size.
  eng::Rect bounds{-1, -1, 2, 2};
  if (!asset->frameBounds.empty() && asset->frameBounds[0].width > 0 && asset->frameBounds[0].height > 0)
    bounds = asset->frameBounds[0];
  const float scale = std::min(kAnimalBox.x / bounds.width, kAnimalBox.y / bounds.height);
  animal->transform().set_localScale({scale, scale, 1});
  animal->transform().set_localPosition(
      {-(bounds.x + bounds.width / 2) * scale, -(bounds.y + bounds.height / 2) * scale, 0});
  scrollItem.clipController = player;
  scrollItem.scaleAnimation = animal->AddComponent<ScaleAnimation>();
  scrollItem.scaleAnimation->targetScale = 1.06f;
  scrollItem.scaleAnimation->animTime = 0.7f;
}

}  // namespace

std::string CarouselClipPath(std::string_view itemName) {
  const std::string_view animal = itemName == "Adventure" ? std::string_view("Submarine") : itemName;
  return "Clips/Animals/" + std::string(animal) + "/idle";
}

void SortCarouselClips(const LoopScrollView& view, const eng::Canvas& canvas) {
  const eng::Canvas& root = *canvas.rootCanvas();
  if (root.renderMode != eng::RenderMode::ScreenSpaceCamera || !root.worldCamera())
    eng::Log::Warning("lobby carousel under \"" + root.gameObject().name() +
                      "\": not a camera canvas, so the canvas draws over the animals");
  const eng::Canvas& drawing = *canvas.drawingCanvas();
  for (const auto& handle : view.items) {
    const LoopScrollItem* item = handle.get();
    eng::VectorClipController* player = item ? item->clipController.get() : nullptr;
    eng::VectorClip* clip = player ? player->clip() : nullptr;
    if (!clip) continue;
    clip->set_sortingLayerID(drawing.sortingLayerID());
    clip->set_sortingOrder(drawing.sortingOrder() + 1);
  }
}

LoopScrollView* BuildLobbyCarousel(eng::RectTransform& parent, std::function<void(LoopScrollItem&)> onSelectAnimal) {
  eng::RectTransform* viewRect = CreateStretched("ChapterScroll", parent);
  viewRect->set_anchorMin({0, 0.5f});
  viewRect->set_anchorMax({1, 0.5f});
  viewRect->set_sizeDelta({0, kViewHeight});
  viewRect->set_anchoredPosition({0, -20});
  eng::GameObject& viewObject = viewRect->gameObject();
  // Components first, wiring next, then awake: the view subscribes on enable.
  viewObject.SetActive(false);
  // A clear target over the whole row, so a swipe between plates drags too.
  AddImage(*viewRect, "", eng::Color(1, 1, 1, 0));
  auto* scroll = viewObject.AddComponent<eng::ScrollRect>();
  auto* view = viewObject.AddComponent<LoopScrollView>();
  view->scrollRect = scroll;
  view->itemDistance = kItemDistance;
  view->snapSpeed = kSnapSpeed;
  view->changeScaleSpeed = kChangeScaleSpeed;
  view->changePositionSpeed = kChangePositionSpeed;
  view->centerY = kCenterY;
  view->sideY = kSideY;
  view->centerTint = eng::Color::White();
  view->sideTint = kSideTint;

  eng::RectTransform* content = CreateRect("Content", *viewRect, {0.5f, 0.5f}, {0, 0}, {0, 0});
  scroll->set_content(content);

  auto select = std::make_shared<std::function<void(LoopScrollItem&)>>(std::move(onSelectAnimal));
  for (std::string_view name : kCarouselItemNames) {
    eng::RectTransform* itemRect =
        CreateRect(std::string(name), *content, {0.5f, 0.5f}, {0, 0}, {kPlateSize, kPlateSize});
    eng::Image* plate = AddImage(*itemRect, "UI/Lobby/plate");
    plate->preserveAspect = true;
    auto* item = itemRect->gameObject().AddComponent<LoopScrollItem>();
    item->trans = itemRect;
    item->centerScale = {1, 1, 1};
    item->sideScale = {kSideScale, kSideScale, 1};
    AddAnimal(*itemRect, name, *item);
    auto* button = itemRect->gameObject().AddComponent<eng::Button>();
    button->transition = eng::Selectable::Transition::None;
    eng::Handle<LoopScrollItem> handle(item);
    button->onClick.Add([handle, select] {
      if (LoopScrollItem* tapped = handle.get(); tapped && *select) (*select)(*tapped);
    });
    view->items.emplace_back(item);
  }
  if (const eng::Canvas* canvas = parent.gameObject().GetComponentInParent<eng::Canvas>(true))
    SortCarouselClips(*view, *canvas);
  viewObject.SetActive(true);
  return view;
}

}  // namespace nautilo::content
