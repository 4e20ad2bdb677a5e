#pragma once
// PopupScaleAnimation: pops its object in each time it is enabled: local
// scale (0.7, 0.7, 1), then to (1, 1, 1) in 0.3 s with the out-back easing,
// the pop-in of titles and popups.
//
// Unlike the shared pop-in of game objects it runs on real time: popups
// open while the game is paused (the quit popup pauses it), and a pop-in on
// game time would leave such a popup shrunken until the pause ends.
// Put it on the popup's panel: a popup's root holds a canvas that the screen
// sizes, so scaling the root shows nothing. Main thread only.
#include "eng/scene/component.h"

namespace eng {
class Transform;
}

namespace nautilo {

class PopupScaleAnimation : public eng::Component {
public:
  PopupScaleAnimation() { wantsUpdates_ = false; }

  static constexpr float START_SCALE = 0.7f;
  static constexpr float POP_TIME = 0.3f;

  // The pop-in on `transform`, on real time; an earlier pop-in of it is dropped.
  static void PopIn(eng::Transform& transform);

protected:
  void OnEnable() override;
};

}  // namespace nautilo
