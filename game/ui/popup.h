#pragma once
// Popup: the component on the root of every popup template. It holds the
// message label (whose parent is the panel that SetSize resizes) and the
// buttons in order. The caller of PopupController::GetPopupByKey attaches
// its actions; on the popup's first frame every button also gets ClosePopup
// at the end of its click list, so the caller's actions run first and the
// popup then closes (its object is destroyed at the end of that frame, and
// onPopupDestroyed is raised as it goes).
//
// Not a modal manager: several popups may be open, each on its own. Popups
// are meant to work while the game is paused (time scale 0): nothing here
// waits on game time. Main thread only; hold a Popup by eng::Handle across
// frames, it dies when any of its buttons is pressed.
#include <functional>
#include <string>
#include <vector>

#include "eng/core/math.h"
#include "eng/event/event.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"

namespace eng {
class Button;
class RectTransform;
class Text;
}  // namespace eng

namespace nautilo {

class Popup : public eng::Component {
public:
  Popup() { wantsUpdates_ = false; }

  // The message; its parent is the popup's panel.
  eng::Handle<eng::Text> mainText;
  // In order: index 0 is the first button.
  std::vector<eng::Handle<eng::Button>> buttons;
  // Raised once, when the popup's object is destroyed.
  eng::Event<> onPopupDestroyed{"Popup.onPopupDestroyed"};

  // Destroys the popup's object (at the end of the frame).
  void ClosePopup();
  // Adds `action` to the button's click list (before ClosePopup when called
  // before the popup's first frame, as GetPopupByKey's caller does).
  void SetButtonAction(int btnIndex, std::function<void()> action);
  // The label inside the button.
  void SetButtonText(int btnIndex, const std::string& text);
  void SetMainText(const std::string& text);
  void SetMainTextFontSize(int fontSize);
  // Size of the panel that holds the message.
  void SetSize(float width, float height);
  void SetSize(eng::Vec2 size) { SetSize(size.x, size.y); }
  // Runs the button's click list (so the popup closes too), even for a
  // button that is inactive or not interactable.
  void ClickButton(int btnIndex);

  int buttonCount() const { return static_cast<int>(buttons.size()); }
  // The button at `btnIndex`; throws ArgumentError for an index the popup
  // does not have, or a button that is gone.
  eng::Button& Button(int btnIndex) const;
  // The panel (the message's parent), or nullptr without a message.
  eng::RectTransform* Panel() const;

protected:
  void Start() override;
  void OnDestroy() override;

private:
  // Puts ClosePopup at the end of every click list, once.
  void WireClose();
  bool closeWired_ = false;
};

}  // namespace nautilo
