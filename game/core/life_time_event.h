#pragma once
// LifeTimeEvent: raises `startEvent` once, on the object's first frame (its
// Start), so a scene's author can hook work to "this object has appeared".
// Not raised again on re-enable. Main thread only.
#include "eng/event/event.h"
#include "eng/scene/component.h"

namespace nautilo {

class LifeTimeEvent : public eng::Component {
public:
  LifeTimeEvent() { wantsUpdates_ = false; }

  // Set by the scene's builder.
  eng::Event<> startEvent{"LifeTimeEvent.startEvent"};

protected:
  void Start() override { startEvent.Invoke(); }
};

}  // namespace nautilo
