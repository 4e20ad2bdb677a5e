#pragma once
// Button: runs its click list when pressed and released on it (left mouse
// button or a finger) while active, enabled and interactable. Handlers run
// in the order they were added; an exception in one is logged and the
// others still run.
// Main thread only.
#include "eng/event/event.h"
#include "eng/ui/selectable.h"

namespace eng {

class Button : public Selectable, public IPointerClickHandler {
public:
  Event<> onClick{"Button.onClick"};

  // Runs the click list as a press would: only while active, enabled and interactable.
  void Press();

  void OnPointerClick(PointerEventData& data) override;
};

}  // namespace eng
