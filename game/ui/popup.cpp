#include "game/ui/popup.h"

#include "eng/core/error.h"
#include "eng/scene/game_object.h"
#include "eng/scene/world.h"
#include "eng/ui/button.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/text.h"

namespace nautilo {

eng::Button& Popup::Button(int btnIndex) const {
  if (btnIndex < 0 || btnIndex >= buttonCount())
    throw eng::ArgumentError("popup '" + gameObject().name() + "' has " + std::to_string(buttonCount()) +
                             " button(s); there is no button " + std::to_string(btnIndex));
  eng::Button* b = buttons[static_cast<size_t>(btnIndex)].get();
  if (!b)
    throw eng::ArgumentError("button " + std::to_string(btnIndex) + " of popup '" + gameObject().name() +
                             "' is gone; its template must keep every button it lists");
  return *b;
}

eng::RectTransform* Popup::Panel() const {
  eng::Text* text = mainText.get();
  if (!text) return nullptr;
  return dynamic_cast<eng::RectTransform*>(text->transform().parent());
}

void Popup::Start() { WireClose(); }

void Popup::WireClose() {
  if (closeWired_) return;
  closeWired_ = true;
  for (const eng::Handle<eng::Button>& b : buttons)
    if (eng::Button* button = b.get()) button->onClick.Add(this, &Popup::ClosePopup);
}

void Popup::ClosePopup() { eng::Destroy(&gameObject()); }

void Popup::OnDestroy() { onPopupDestroyed.Invoke(); }

void Popup::SetButtonAction(int btnIndex, std::function<void()> action) {
  Button(btnIndex).onClick.Add(std::move(action));
}

void Popup::SetButtonText(int btnIndex, const std::string& text) {
  eng::Text* label = Button(btnIndex).GetComponentInChildren<eng::Text>(true);
  if (!label)
    throw eng::ArgumentError("button " + std::to_string(btnIndex) + " of popup '" + gameObject().name() +
                             "' has no text label to set");
  label->set_text(text);
}

void Popup::SetMainText(const std::string& text) {
  if (eng::Text* label = mainText.get()) {
    label->set_text(text);
    return;
  }
  throw eng::ArgumentError("popup '" + gameObject().name() + "' has no message label");
}

void Popup::SetMainTextFontSize(int fontSize) {
  if (eng::Text* label = mainText.get()) {
    label->set_fontSize(fontSize);
    return;
  }
  throw eng::ArgumentError("popup '" + gameObject().name() + "' has no message label");
}

void Popup::SetSize(float width, float height) {
  eng::RectTransform* panel = Panel();
  if (!panel)
    throw eng::ArgumentError("popup '" + gameObject().name() +
                             "' has no panel to size (the message label's parent must be a UI rect)");
  panel->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal, width);
  panel->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, height);
}

void Popup::ClickButton(int btnIndex) {
  // Before the first frame the close is not on the list yet; put it there
  // now so a click from code closes the popup as a real press would.
  WireClose();
  // The list itself, not Button::Press: code clicks a button that is hidden
  // or switched off (a popup closed from a timer or the back key) as well.
  Button(btnIndex).onClick.Invoke();
}

}  // namespace nautilo
