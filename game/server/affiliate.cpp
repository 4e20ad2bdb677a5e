/*
 * Maps the common popup operations onto this popup's own picture, button and label, leaving
 * layout, picture filling and listening to the shared helpers. Text set while the label is missing
 * is dropped, not kept for later.
 */
#include "game/server/affiliate.h"

#include <utility>

#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/text.h"

namespace Velmo::Module::Popup {

void Affiliate::ResetPadding() {
  Core::CustomUIButton* button = confirmButton.get();
  eng::Image* picture = affiliateImage.get();
  // The button and picture are dereferenced for their transforms; a transform that is no
  // RectTransform reaches LayOut as null.
  if (!button || !picture) return;
  LayOut(dynamic_cast<eng::RectTransform*>(&button->transform()), confirmText.get(),
         dynamic_cast<const eng::RectTransform*>(&picture->transform()));
}

void Affiliate::SetSprite(const std::shared_ptr<eng::Sprite>& sprite) { FillPicture(affiliateImage.get(), sprite); }

void Affiliate::AddListenerButton1(const Callback& callback) { ListenTo(confirmButton.get(), callback); }

void Affiliate::SetButton1Text(const std::string& text) {
  if (eng::Text* label = confirmText.get()) label->set_text(text);
}

void Affiliate::SetExitButton(const Callback& callback) { ListenTo(exitButton.get(), callback); }

}  // namespace Velmo::Module::Popup
