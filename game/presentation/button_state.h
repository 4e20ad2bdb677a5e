#pragma once
// ButtonState: follows the UI pointer over its object: pressed (down until
// up) and hover (inside until it leaves). The state is PressedWithHover while
// both hold, else Normal; each change raises onStateChanged(previous,
// current) after StateChanged has run. So a finger that presses, slides off
// and slides back on while still down goes PressedWithHover, Normal,
// PressedWithHover.
//
// Not a button: it clicks nothing. Needs a raycast-target graphic on its
// object (or a child) for the event system to reach it. Main thread only.
#include "eng/event/event.h"
#include "eng/scene/component.h"
#include "eng/ui/event_handlers.h"

namespace nautilo {

class ButtonState : public eng::Component,
                    public eng::IPointerDownHandler,
                    public eng::IPointerUpHandler,
                    public eng::IPointerEnterHandler,
                    public eng::IPointerExitHandler {
public:
  ButtonState() { wantsUpdates_ = false; }

  enum class EButtonState : int { Normal = 0, PressedWithHover = 1 };

  EButtonState state = EButtonState::Normal;
  bool isPressed() const { return pressed_; }
  bool isHover() const { return hover_; }

  eng::Event<EButtonState, EButtonState> onStateChanged{"ButtonState.onStateChanged"};

  void OnPointerDown(eng::PointerEventData& data) override;
  void OnPointerUp(eng::PointerEventData& data) override;
  void OnPointerEnter(eng::PointerEventData& data) override;
  void OnPointerExit(eng::PointerEventData& data) override;

protected:
  // Runs on every change, before onStateChanged.
  virtual void StateChanged(EButtonState /*previous*/, EButtonState /*current*/) {}

private:
  void Refresh();
  bool pressed_ = false;
  bool hover_ = false;
};

}  // namespace nautilo
