#pragma once
// Advertisement: the cross-promotion popup of one of the maker's apps: a
// picture, a title and one store button (see popup_base.h). The template
// "PopupResources/Prefabs/Advertisement" wires the parts. Main thread only.
#include "game/server/popup_base.h"

namespace Velmo::Module::Popup {

class Advertisement : public PopupBase {
public:
  eng::Handle<eng::Image> advertisementImage;
  eng::Handle<eng::Text> confirmText;
  eng::Handle<eng::Text> titleText;
  eng::Handle<Core::CustomUIButton> confirmButton;

  void ResetPadding() override;
  void SetSprite(const std::shared_ptr<eng::Sprite>& sprite) override;
  void AddListenerButton1(const Callback& callback) override;
  void SetButton1Text(const std::string& text) override;
  void SetExitButton(const Callback& callback) override;
  void SetPopUpTitle(const std::string& text);
};

}  // namespace Velmo::Module::Popup
