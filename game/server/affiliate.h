#pragma once
// Affiliate: the popup of an affiliate event: a picture and one button that
// opens the event's link (see popup_base.h). The template
// "PopupResources/Prefabs/Affiliate" wires the parts. Main thread only.
#include "game/server/popup_base.h"

namespace Velmo::Module::Popup {

class Affiliate : public PopupBase {
public:
  eng::Handle<eng::Image> affiliateImage;
  eng::Handle<eng::Text> confirmText;
  eng::Handle<Core::CustomUIButton> confirmButton;

  void ResetPadding() override;
  void SetSprite(const std::shared_ptr<eng::Sprite>& sprite) override;
  void AddListenerButton1(const Callback& callback) override;
  void SetButton1Text(const std::string& text) override;
  void SetExitButton(const Callback& callback) override;
};

}  // namespace Velmo::Module::Popup
