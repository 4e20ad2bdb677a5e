#pragma once
// BackGroundMover: an endlessly scrolling background strip. The first tile
// (`duplicateTargetObject`) and its copies sit under one parent, and that
// parent is what moves, along moveDirection at currentMovementSpeed. Each
// time the strip has travelled duplicateInterval (the tile length) a copy
// of the newest tile joins on the side the scroll comes from, and beyond
// maxActiveObjectCount tiles the oldest is destroyed (the first scene tile
// too). A frame that would carry the strip past the mark stops exactly on
// it and travels the rest in the next frame, so tiles always meet edge to
// edge: the strip covers a view as wide as (maxActiveObjectCount - 1) tile
// lengths.
//
// The first tile must be a template instance (copies are instantiated from
// it). Copies of a tile whose first child plays a clip join at that clip's
// frame, so animated tiles stay in step. StartMove / StopMove ease the speed
// to maxMovementSpeed / 0 over a time (0: at once), each replacing the
// running change. Game time: still at time scale 0. Main thread only.
#include <functional>
#include <vector>

#include "eng/core/math.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "eng/task/task.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct BackGroundMoverSettings {
  bool moveOnAwake = true;
  // Scroll direction (normalized when used).
  eng::Vec2 moveDirection{-1, 0};
  // Cruising speed, world units per second.
  float maxMovementSpeed = 1;
  int maxActiveObjectCount = 2;
  // Tile length along the direction, world units.
  float duplicateInterval = 20;
};

class BackGroundMover : public eng::WithSettings<eng::Component, BackGroundMoverSettings> {
public:
  // The first tile of the strip.
  eng::Handle<eng::GameObject> duplicateTargetObject;
  // Told each new tile.
  std::function<void(eng::GameObject*)> onDuplicated;

  // Live tiles, oldest first.
  std::vector<eng::Handle<eng::GameObject>> activeObjects;
  // The parent of the first tile; it moves.
  eng::Handle<eng::Transform> duplicatedObjectsParent;
  // Travel since the last new tile.
  float curMoveDistance = 0;
  float currentMovementSpeed = 0;

  // Eases the speed from the current one to maxMovementSpeed over
  // `changeSpeedTime` seconds (0: at once).
  void StartMove(float changeSpeedTime);
  // The same toward 0.
  void StopMove(float changeSpeedTime);

protected:
  void Start() override;
  void Update() override;

private:
  void ChangeSpeed(float to, float changeSpeedTime);
  eng::Task CChangeSpeed(float from, float to, float changeSpeedTime);
  void Duplicate(eng::GameObject& tile);

  eng::TaskHandle speedTask_;
};

}  // namespace nautilo
