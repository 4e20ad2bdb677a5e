#pragma once
// LoopScrollItem: one entry of the lobby's chapter carousel (LoopScrollView).
// The view lays it out (index, position) and, each frame, tells it whether
// it is the centre item: the centre animal plays its clip from the start
// and stops pulsing; a side animal stands still on its first frame and
// pulses gently. The item's object also carries the UI button the lobby
// wires to its chapter.
//
// The references are wired by the scene's builder. Main thread only.
#include <cstdint>

#include "eng/anim/vector_clip_controller.h"
#include "eng/core/math.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "game/core/scale_animation.h"

namespace eng {
class RectTransform;
}

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct LoopScrollItemSettings {
  eng::Vec3 centerScale{1, 1, 1};
  eng::Vec3 sideScale{1, 1, 1};
};

class LoopScrollItem : public eng::WithSettings<eng::Component, LoopScrollItemSettings> {
public:
  enum class EState : uint8_t { NONE = 0, CENTER = 1, SIDE = 2 };

  LoopScrollItem() { wantsUpdates_ = false; }

  // Carousel index, set by the view's layout.
  int index = 0;
  // The item's own rect (the object's transform when unset).
  eng::Handle<eng::RectTransform> trans;
  eng::Handle<eng::VectorClipController> clipController;
  eng::Handle<ScaleAnimation> scaleAnimation;

  EState state() const { return state_; }

  // NONE, and no pulse.
  void ClearState();
  // Once per arrival in the centre: the clip from its start, no pulse.
  void CenterState();
  // Once per arrival at the side: the clip rewound and still, the pulse on.
  void SideState();

  eng::RectTransform* Trans() const;

protected:
  void Awake() override;

private:
  EState state_ = EState::NONE;
};

}  // namespace nautilo
