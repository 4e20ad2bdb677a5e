#pragma once
// DragGame_OneTarget: one target area that accepts a chosen subset of the
// items. A drop with the finger outside the target's box is a Fail; inside,
// it is a Success for an item whose index is listed and Wrong for any other
// (which glides back just like a miss). Main thread only.
#include <vector>

#include "eng/physics/physics.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "game/input/drag_game.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct DragGameOneTargetSettings {
  // Indexes (in the registered items) of the items that belong on the target.
  std::vector<int> successItemIndexes;
};

class DragGame_OneTarget : public eng::WithSettings<DragGame, DragGameOneTargetSettings> {
public:
  // --- serialized settings
  // The target; its world axis-aligned box is what counts. None: every drop fails.
  eng::Handle<eng::Collider2D> successRange;

  ESuccessType CheckIsSuccess(const DragEventData& data) override;
};

}  // namespace nautilo
