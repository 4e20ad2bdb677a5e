#pragma once
// TrashObstacle: marks an item of the crab's tongs game, on the root of its
// template: trash to be cut (its cut look is entry iIndex of the game's
// CuttedTrashList) or an obstacle to be dodged. Main thread only.
#include <string>

#include "eng/scene/component.h"
#include "eng/scene/game_object.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct TrashObstacleSettings {
  int iIndex = 0;
  bool bObstacle = false;
};

class TrashObstacle : public eng::WithSettings<eng::Component, TrashObstacleSettings> {
public:
  TrashObstacle() { wantsUpdates_ = false; }

  // The item's look; wired by the template builder for each instance.
  eng::Handle<eng::GameObject> OriginalTrashObj;

  std::string GetName() const {
    const eng::GameObject* original = OriginalTrashObj.get();
    return original ? original->name() : std::string();
  }
  int GetIndex() const { return iIndex; }
  bool IsObstacle() const { return bObstacle; }
};

}  // namespace nautilo
