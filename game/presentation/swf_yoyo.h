#pragma once
// SwfYoyo: plays the clip on its object forward, backward, forward ...
// forever. On its first frame it sets the controller to forward, once, and
// listens to its stopped event; each stop flips the direction and plays
// again from the start of the new direction (0 1 2 3 2 1 0 1 ...). It does
// not start the clip: the controller's autoPlay or a Play call does.
// Main thread only.
#include "eng/anim/vector_clip_controller.h"
#include "eng/scene/component.h"

namespace nautilo {

class SwfYoyo : public eng::Component {
public:
  SwfYoyo() { wantsUpdates_ = false; }

protected:
  void Start() override;

private:
  void OnStopped(eng::VectorClipController& controller);
};

}  // namespace nautilo
