/*
 * Keeps an on/off flag, shows it by enabling or disabling a graphic, and flips it on a left click
 * while active and interactable.
 */
#include "eng/ui/toggle.h"

#include "eng/ui/graphic.h"

namespace eng {

Graphic* Toggle::graphic() const { return graphic_.get(); }

void Toggle::set_graphic(Graphic* g) {
  graphic_ = g;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic_.get()) g->set_enabled(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn_ = value;
  ShowGraphic();
}

void Toggle::set_isOn(bool value) {
  // Listeners hear of real changes only; SetIsOnWithoutNotify refreshes the graphic even for an
  // equal value.
  if (isOn_ == value) return;
  SetIsOnWithoutNotify(value);
  onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  set_isOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
}

}  // namespace eng
