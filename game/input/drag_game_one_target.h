#pragma once
// DragGame_OneTarget: one target area that accepts a chosen subset of the
// items. A drop with the finger outside the target's box is a Fail; inside,
// it is a Success for an item whose index is listed and Wrong for any other
// (which glides back just like a miss). Main thread only.
#include <vector>

#include "eng/physics/physics.h"
#include "eng/scene/object.h"
#include "game/input/drag_game.h"

namespace nautilo {

class DragGame_OneTarget : public DragGame {
public:
  // --- serialized settings
  // The target; its world axis-aligned box is what counts. None: every drop fails.
  eng::Handle<eng::Collider2D> successRange;
  // Indexes (in the registered items) of the items that belong on the target.
  std::vector<int> successItemIndexes;

  ESuccessType CheckIsSuccess(const DragEventData& data) override;

  void CopySettingsFrom(const eng::Component& source) override;
};

}  // namespace nautilo
