#pragma once
// EventTrigger: exposes the pointer notices of its object as event lists,
// for code that wires behaviour from outside (a gate that reacts to a
// button being pressed and released). Handles only pointer enter, exit,
// down, up and click: it never makes its object draggable, so a drag that
// starts on it still reaches the scroll view above.
// Main thread only.
#include "eng/event/event.h"
#include "eng/scene/component.h"
#include "eng/ui/event_handlers.h"

namespace eng {

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
  EventTrigger() { wantsUpdates_ = false; }

  Event<PointerEventData&> onPointerEnter{"EventTrigger.onPointerEnter"};
  Event<PointerEventData&> onPointerExit{"EventTrigger.onPointerExit"};
  Event<PointerEventData&> onPointerDown{"EventTrigger.onPointerDown"};
  Event<PointerEventData&> onPointerUp{"EventTrigger.onPointerUp"};
  Event<PointerEventData&> onPointerClick{"EventTrigger.onPointerClick"};

  void OnPointerEnter(PointerEventData& d) override { onPointerEnter.Invoke(d); }
  void OnPointerExit(PointerEventData& d) override { onPointerExit.Invoke(d); }
  void OnPointerDown(PointerEventData& d) override { onPointerDown.Invoke(d); }
  void OnPointerUp(PointerEventData& d) override { onPointerUp.Invoke(d); }
  void OnPointerClick(PointerEventData& d) override { onPointerClick.Invoke(d); }
};

}  // namespace eng
