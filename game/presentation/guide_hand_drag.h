#pragma once
// Guide_HandDrag: a hand that appears on the first point of a path, waits,
// slides from point to point (moveTime each, moveIntervalTime between
// moves), waits, disappears and starts over after loopDelay. The path is
// the children of destinationParent in child order, collected on the
// guide's first frame (or at the first animation, if that comes sooner); their positions are read when an animation is
// built. With one point the hand shows there, waits both delays and hides. See guide.h.
#include <vector>

#include "eng/scene/settings.h"
#include "game/presentation/guide.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct Guide_HandDragSettings {
  float moveTime = 1;
  float moveIntervalTime = 0;
  float moveStartDelay = 0.2f;
  float moveEndDelay = 0.2f;
  float loopDelay = 0;
};

class Guide_HandDrag : public eng::WithSettings<HandGuide, Guide_HandDragSettings> {
public:
  eng::Handle<eng::Transform> destinationParent;

  // The path points, in order.
  std::vector<eng::Handle<eng::Transform>> dest;

  void DragLoop();
  void Drag();

protected:
  void OnFirstFrame() override { CollectPath(); }
  void Loop() override { DragLoop(); }

private:
  void CollectPath();
  // Callback to the first point, then the delays and moves of one pass;
  // none without icon or path.
  eng::SequenceHandle Pass(bool showInCallback);
};

}  // namespace nautilo
