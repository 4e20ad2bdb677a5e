/*
 * Invokes onClick on a left click or Press(), while active, enabled and interactable.
 */
#include "eng/ui/button.h"

namespace eng {

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  Press();
}

}  // namespace eng
