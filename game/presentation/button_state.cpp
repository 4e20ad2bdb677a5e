/*
 * The pointer callbacks each set one flag, and Refresh combines both flags into the state and
 * reports changes.
 */
#include "game/presentation/button_state.h"

namespace nautilo {

void ButtonState::OnPointerDown(eng::PointerEventData&) {
  pressed_ = true;
  Refresh();
}

void ButtonState::OnPointerUp(eng::PointerEventData&) {
  pressed_ = false;
  Refresh();
}

void ButtonState::OnPointerEnter(eng::PointerEventData&) {
  hover_ = true;
  Refresh();
}

void ButtonState::OnPointerExit(eng::PointerEventData&) {
  hover_ = false;
  Refresh();
}

void ButtonState::Refresh() {
  const EButtonState previous = state;
  state = pressed_ && hover_ ? EButtonState::PressedWithHover : EButtonState::Normal;
  // Entering without a press changes a flag but leaves the state Normal, so nothing is raised.
  if (state == previous) return;
  StateChanged(previous, state);
  onStateChanged.Invoke(previous, state);
}

}  // namespace nautilo
