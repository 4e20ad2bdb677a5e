#pragma once
// The promotion popups of the server client (image, optional title, one big
// store button, a close button), separate from the game's keyed popups
// (game/ui/popup.h). PopupBase is the base component: its track and rewind
// settings tell the PopupManager (popup_manager.h) how popups stack, and
// each kind overrides the operations it supports; the rest only log a
// warning naming the popup. The close button closes the popup by itself
// while isAutoDestroy. Instances come from the templates
// "PopupResources/Prefabs/Advertisement" and ".../Affiliate", whose builders
// wire the named parts. Main thread only; hold a popup by eng::Handle.
#include <functional>
#include <memory>
#include <string>

#include "eng/render/sprite.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "game/ui/custom_ui_button.h"

namespace eng {
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace Velmo::Module::Popup {

enum class EType : int { None = -1, Advertisement = 0, Affiliate = 1, Length = 2 };

// What an instance of a template inherits (eng/scene/settings.h).
struct PopupBaseSettings {
  // -1: no track. Popups of one track hide each other (see PopupManager).
  int trackNumber = -1;
  // Comes back when a later popup of its track closes.
  bool canRewind = false;
  std::string inputedText;  // reserved
  bool isAutoDestroy = true;
  // The layout is recomputed each frame.
  bool isUpdateRefresh = true;
};

class PopupBase : public eng::WithSettings<eng::Component, PopupBaseSettings> {
public:
  using Callback = std::function<void(PopupBase*)>;

  // The close button (wired by the template).
  eng::Handle<Core::CustomUIButton> exitButton;
  // Runs when the manager closes this popup.
  std::function<void()> onDestroyed;

  void Start() override;
  void Update() override;

  virtual void ResetPadding() {}
  virtual void SetTitleText(const std::string& text);
  virtual void SetSubTitleText(const std::string& text);
  virtual void SetSprite(const std::shared_ptr<eng::Sprite>& sprite);
  virtual void AddListenerButton1(const Callback& callback);
  virtual void AddListenerButton2(const Callback& callback);
  virtual void AddListenerButton3(const Callback& callback);
  virtual void SetButton1Text(const std::string& text);
  virtual void SetButton2Text(const std::string& text);
  virtual void SetButton3Text(const std::string& text);
  virtual void SetExitButton(const Callback& callback);

  // Shows or hides the close button's object.
  void SetActiveExitButton(bool active);
  // Turns off the close button's image only.
  void HideExitButton();

protected:
  // Logs `text` with "{0}" replaced by this popup's object.
  void Warn(const std::string& text) const;
  // Calls `callback` with this popup when `button` completes a press.
  void ListenTo(Core::CustomUIButton* button, const Callback& callback);
  // The picture centred, the button hanging from its bottom edge with 20
  // units of overlap, as wide as its label plus 160.
  static void LayOut(eng::RectTransform* button, const eng::Text* label, const eng::RectTransform* picture);
  // The picture at the sprite's own pixel size (no sprite: left as it is).
  static void FillPicture(eng::Image* picture, const std::shared_ptr<eng::Sprite>& sprite);
};

}  // namespace Velmo::Module::Popup
