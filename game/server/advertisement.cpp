/*
 * Passes each popup request on to the wired parts: layout, picture and listeners go through the
 * shared helpers LayOut, FillPicture and ListenTo, while texts are set here directly. Handles are
 * resolved at every call, and a missing label makes a text setter do nothing.
 */
#include "game/server/advertisement.h"

#include <utility>

#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/text.h"

namespace Velmo::Module::Popup {

void Advertisement::ResetPadding() {
  Core::CustomUIButton* button = confirmButton.get();
  eng::Image* picture = advertisementImage.get();
  // Both transforms are read below, so layout needs button and picture; the label may be null and
  // is passed on as it is.
  if (!button || !picture) return;
  LayOut(dynamic_cast<eng::RectTransform*>(&button->transform()), confirmText.get(),
         dynamic_cast<const eng::RectTransform*>(&picture->transform()));
}

void Advertisement::SetSprite(const std::shared_ptr<eng::Sprite>& sprite) {
  FillPicture(advertisementImage.get(), sprite);
}

void Advertisement::AddListenerButton1(const Callback& callback) { ListenTo(confirmButton.get(), callback); }

void Advertisement::SetButton1Text(const std::string& text) {
  if (eng::Text* label = confirmText.get()) label->set_text(text);
}

void Advertisement::SetExitButton(const Callback& callback) { ListenTo(exitButton.get(), callback); }

void Advertisement::SetPopUpTitle(const std::string& text) {
  if (eng::Text* label = titleText.get()) label->set_text(text);
}

}  // namespace Velmo::Module::Popup
