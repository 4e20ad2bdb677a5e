#pragma once
// DragGame_OneToOne: one target area per item: entry i of successRanges is
// the target of item i. A drop is a Success when the finger lies inside its
// item's target box, otherwise a Fail (never Wrong). After RemoveItem the
// later items' indexes shift down, and so do their targets. An item without
// a target entry (or with a destroyed one) always fails. Main thread only.
#include <vector>

#include "eng/physics/physics.h"
#include "eng/scene/object.h"
#include "game/input/drag_game.h"

namespace nautilo {

class DragGame_OneToOne : public DragGame {
public:
  // Serialized, or filled at run time (the jigsaw adds items and targets).
  std::vector<eng::Handle<eng::Collider2D>> successRanges;

  ESuccessType CheckIsSuccess(const DragEventData& data) override;
};

}  // namespace nautilo
