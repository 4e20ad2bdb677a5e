#pragma once
// UIButtonState: the base of the app's own buttons, the receiver of the UI
// event system's pointer notices (enter, exit, down, up) for its object.
// Every notice does nothing here; subclasses override what they need.
// Not a click source by itself (no click notice): a subclass decides what
// a completed press is. Main thread only.
#include "eng/scene/component.h"
#include "eng/ui/event_handlers.h"

namespace Velmo::Module::Core {

class UIButtonState : public eng::Component,
                      public eng::IPointerEnterHandler,
                      public eng::IPointerExitHandler,
                      public eng::IPointerDownHandler,
                      public eng::IPointerUpHandler {
public:
  void OnPointerEnter(eng::PointerEventData&) override {}
  void OnPointerExit(eng::PointerEventData&) override {}
  void OnPointerDown(eng::PointerEventData&) override {}
  void OnPointerUp(eng::PointerEventData&) override {}

protected:
  UIButtonState() { wantsUpdates_ = false; }
};

}  // namespace Velmo::Module::Core
