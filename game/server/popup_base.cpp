/*
 * Gives the promotion popups their shared behaviour. Start hooks the close button to the manager
 * and lays the popup out once; Update repeats the layout while isUpdateRefresh is set. The setters
 * here are fallbacks that log and drop their argument, so a caller can fill a popup without asking
 * which operations its kind has. ListenTo, LayOut and FillPicture are building blocks for derived
 * kinds.
 */
#include "game/server/popup_base.h"

#include <algorithm>
#include <utility>

#include "eng/core/log.h"
#include "eng/scene/game_object.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/text.h"
#include "game/server/popup_manager.h"

namespace Velmo::Module::Popup {

namespace {
// A picture bigger than this (canvas units) is shown scaled down to fit, so
// the button and the close button stay on a 1920 x 1080 frame.
constexpr float kMaxPictureWidth = 1600;
constexpr float kMaxPictureHeight = 800;
}  // namespace

void PopupBase::Start() {
  eng::Log::Info(gameObject().name());
  // Read once: changing isAutoDestroy after Start does not add or remove the listener.
  if (isAutoDestroy) {
    if (Core::CustomUIButton* button = exitButton.get())
      button->onComplete.Add([] { PopupManager::Instance()->DestroyPopup(); }, this);
  }
  ResetPadding();
}

void PopupBase::Update() {
  if (isUpdateRefresh) ResetPadding();
}

void PopupBase::Warn(const std::string& text) const {
  std::string line = text;
  // Only the first {0} is replaced; a text without one is logged as it stands.
  if (auto at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, gameObject().name());
  eng::Log::Warning(line);
}

void PopupBase::SetTitleText(const std::string&) { Warn("{0} 은 TitleText를 지정할 수 없습니다."); }
void PopupBase::SetSubTitleText(const std::string&) { Warn("{0} 은 SubTitleText를 지정할 수 없습니다."); }
void PopupBase::SetSprite(const std::shared_ptr<eng::Sprite>&) { Warn("{0} 은 Sprite를 지정할 수 없습니다."); }
void PopupBase::AddListenerButton1(const Callback&) { Warn("{0} 은 Button1 Callback을를 지정할 수 없습니다."); }
void PopupBase::AddListenerButton2(const Callback&) { Warn("{0} 은 Button2 Callback을를 지정할 수 없습니다."); }
void PopupBase::AddListenerButton3(const Callback&) { Warn("{0} 은 Button3 Callback을를 지정할 수 없습니다."); }
void PopupBase::SetButton1Text(const std::string&) { Warn("{0} 은 Button1Text를 지정할 수 없습니다."); }
void PopupBase::SetButton2Text(const std::string&) { Warn("{0} 은 Button2Text를 지정할 수 없습니다."); }
void PopupBase::SetButton3Text(const std::string&) { Warn("{0} 은 Button3Text를 지정할 수 없습니다."); }
void PopupBase::SetExitButton(const Callback&) { Warn("{0} 은 SetExitButton 지정할 수 없습니다."); }

void PopupBase::SetActiveExitButton(bool active) {
  if (Core::CustomUIButton* button = exitButton.get()) button->gameObject().SetActive(active);
}

void PopupBase::HideExitButton() {
  if (Core::CustomUIButton* button = exitButton.get())
    if (auto* image = button->gameObject().GetComponent<eng::Image>()) image->set_enabled(false);
}

void PopupBase::ListenTo(Core::CustomUIButton* button, const Callback& callback) {
  if (!button || !callback) return;
  // A handle rather than a bare pointer, so a press after the popup is gone calls nothing.
  eng::Handle<PopupBase> self(this);
  button->onComplete.Add(
      [self, callback] {
    if (PopupBase* popup = self.get()) callback(popup);
      },
      this);
}

void PopupBase::LayOut(eng::RectTransform* button, const eng::Text* label, const eng::RectTransform* picture) {
  if (!button || !label || !picture) return;
  const float h = button->sizeDelta().y;
  const float H = picture->sizeDelta().y;
  button->set_sizeDelta({label->preferredWidth() + 160.0f, h});
  // With centred pivots, a button 100 high under a picture 800 high gets -(50 + 400 - 20) = -430:
  // its top edge is at -380, 20 above the picture's bottom at -400.
  button->set_anchoredPosition({button->anchoredPosition().x, -(h * 0.5f + H * 0.5f - 20.0f)});
}

void PopupBase::FillPicture(eng::Image* picture, const std::shared_ptr<eng::Sprite>& sprite) {
  if (!picture) return;
  eng::Vec2 size{0, 0};
  if (sprite) {
    size = {sprite->rect().width, sprite->rect().height};
    // The smallest factor wins and 1 caps it, so a picture is never enlarged: 3200 x 800 gives
    // min(1, 0.5, 1) = 0.5, shown at 1600 x 400. The inner max keeps a zero side from dividing by
    // zero.
    const float fit =
        std::min({1.0f, kMaxPictureWidth / std::max(size.x, 1.0f), kMaxPictureHeight / std::max(size.y, 1.0f)});
    size = {size.x * fit, size.y * fit};
  }
  picture->set_sprite(sprite);
  // No picture: nothing to show, but the button keeps its place.
  picture->set_enabled(picture->sprite() != nullptr);
  if (auto* rect = dynamic_cast<eng::RectTransform*>(&picture->gameObject().transform())) {
    if (picture->sprite()) rect->set_sizeDelta(size);
  }
}

}  // namespace Velmo::Module::Popup
