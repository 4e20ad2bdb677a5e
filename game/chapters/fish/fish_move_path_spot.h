#pragma once
// FishMovePathSpot: one end of the crossing paths of the fish chapter's
// catch game, on the top or the bottom side of the sea. An item crossing
// from or to it holds it (bCanUsePath false) until the item is gone, so two
// items never share a spot. Plain marker; main thread only.
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace nautilo {

enum class ESPOT_TYPE : int { NONE = -1, TOP = 0, BOTTOM = 1, LENGTH = 2 };

// What an instance of a template inherits (eng/scene/settings.h).
struct FishMovePathSpotSettings {
  ESPOT_TYPE eSpotType = ESPOT_TYPE::NONE;
};

class FishMovePathSpot : public eng::WithSettings<eng::Component, FishMovePathSpotSettings> {
public:
  FishMovePathSpot() { wantsUpdates_ = false; }

  // No item is using this spot now.
  bool bCanUsePath = true;
};

}  // namespace nautilo
