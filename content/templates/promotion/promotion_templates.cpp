#include "content/templates/promotion/promotion_templates.h"

#include <memory>
#include <string>

#include "content/templates/widgets/ui_kit.h"
#include "eng/scene/game_object.h"
#include "eng/scene/templates.h"
#include "eng/ui/canvas.h"
#include "eng/ui/canvas_scaler.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/text.h"
#include "game/server/advertisement.h"
#include "game/server/affiliate.h"
#include "game/server/popup_manager.h"
#include "game/ui/custom_ui_button.h"

namespace nautilo::content {

namespace {

using Velmo::Module::Core::CustomUIButton;
using Velmo::Module::Popup::PopupManager;

// Until a picture arrives (or when none does) the picture keeps this size,
// so the button and the close button still sit where a child expects them.
constexpr eng::Vec2 kPictureSize{840, 520};
constexpr float kCloseSize = 150;
constexpr float kButtonHeight = 170;

// A template root has a plain transform: the canvas is its one child, and
// the canvas's own children are the three parts.
void BuildCanvas(eng::GameObject& root) {
  auto* go = eng::GameObject::Create("Canvas", &root.transform(), std::make_unique<eng::RectTransform>());
  auto* canvas = go->AddComponent<eng::Canvas>();
  // The manager points it at the main camera when it opens a popup.
  canvas->renderMode = eng::RenderMode::ScreenSpaceCamera;
  canvas->set_sortingLayerName("ScreenSpaceOverlay");
  auto* scaler = go->AddComponent<eng::CanvasScaler>();
  scaler->uiScaleMode = eng::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920, 1080};
  scaler->screenMatchMode = eng::CanvasScaler::ScreenMatchMode::Expand;
  auto& rect = static_cast<eng::RectTransform&>(go->transform());
  eng::RectTransform* dim = CreateStretched("DarkBg", rect);
  // Takes every touch meant for the title behind.
  AddImage(*dim, "", kBackdrop)->raycastTarget = true;
  dim->gameObject().SetActive(false);
  CreateStretched("PopupRoot", rect);
  CreateStretched("ToastRoot", rect);
}

CustomUIButton* AddCustomButton(eng::RectTransform& rect, const std::string& spritePath) {
  eng::Image* image = AddImage(rect, spritePath, kWhite);
  auto* button = rect.gameObject().AddComponent<CustomUIButton>();
  button->scaleTarget = eng::Handle<eng::Image>(image);
  button->isBasedScale = true;
  // A second tap while the store page is asked for is no second request.
  button->pressAllowElapsedMilliSec = 1000;
  return button;
}

// The parts both popups share; returns the picture.
eng::Image* BuildPicture(eng::Transform& root, Velmo::Module::Popup::PopupBase& popup, eng::Text*& confirmText,
                         CustomUIButton*& confirmButton) {
  eng::RectTransform* picture = CreateRect("Picture", root, {0.5f, 0.5f}, {0, 0}, kPictureSize);
  eng::Image* image = AddImage(*picture, "", kCream);

  eng::RectTransform* button = CreateRect("ConfirmButton", root, {0.5f, 0.5f}, {0, 0}, {kPillSize.x, kButtonHeight});
  confirmButton = AddCustomButton(*button, "UI/Buttons/pill_green");
  // The face of the art sits 14 px above its shadow: centre the label on the face.
  eng::RectTransform* labelRect = CreateStretched("Label", *button, 20, 30, 20, 8);
  LabelStyle style;
  style.fontSize = 60;
  style.color = kWhite;
  style.wrap = false;
  confirmText = AddLabel(*labelRect, "", style);
  confirmText->raycastTarget = false;

  eng::RectTransform* close = CreateRect("Close", *picture, {1, 1}, {55, 55}, {kCloseSize, kCloseSize});
  popup.exitButton = eng::Handle<CustomUIButton>(AddCustomButton(*close, "UI/Buttons/exit"));
  return image;
}

void BuildAdvertisement(eng::GameObject& root) {
  // The root's plain transform sits at the popup root's centre: the parts
  // are laid out from there.
  eng::Transform& rect = root.transform();
  auto* popup = root.AddComponent<Velmo::Module::Popup::Advertisement>();
  eng::Text* confirmText = nullptr;
  CustomUIButton* confirmButton = nullptr;
  eng::Image* picture = BuildPicture(rect, *popup, confirmText, confirmButton);
  popup->advertisementImage = eng::Handle<eng::Image>(picture);
  popup->confirmText = eng::Handle<eng::Text>(confirmText);
  popup->confirmButton = eng::Handle<CustomUIButton>(confirmButton);
  // Above the picture, whatever its height, and clear of the close button
  // on its corner.
  eng::RectTransform* title =
      CreateRect("Title", static_cast<eng::RectTransform&>(picture->transform()), {0.5f, 1}, {0, 165}, {1400, 130});
  LabelStyle style;
  style.fontSize = 66;
  style.color = kWhite;
  style.wrap = false;
  eng::Text* label = AddLabel(*title, "", style);
  label->raycastTarget = false;
  popup->titleText = eng::Handle<eng::Text>(label);
}

void BuildAffiliate(eng::GameObject& root) {
  // The root's plain transform sits at the popup root's centre: the parts
  // are laid out from there.
  eng::Transform& rect = root.transform();
  auto* popup = root.AddComponent<Velmo::Module::Popup::Affiliate>();
  eng::Text* confirmText = nullptr;
  CustomUIButton* confirmButton = nullptr;
  popup->affiliateImage = eng::Handle<eng::Image>(BuildPicture(rect, *popup, confirmText, confirmButton));
  popup->confirmText = eng::Handle<eng::Text>(confirmText);
  popup->confirmButton = eng::Handle<CustomUIButton>(confirmButton);
}

void RegisterOnce(const char* path, eng::Templates::Builder builder) {
  if (!eng::Templates::IsRegistered(path)) eng::Templates::Register(path, std::move(builder));
}

}  // namespace

void RegisterPromotionTemplates() {
  RegisterUiResourceLoaders();
  RegisterOnce(PopupManager::CANVAS_PATH, BuildCanvas);
  RegisterOnce(PopupManager::ADVERTISEMENT_PATH, BuildAdvertisement);
  RegisterOnce(PopupManager::AFFILIATE_PATH, BuildAffiliate);
}

}  // namespace nautilo::content
