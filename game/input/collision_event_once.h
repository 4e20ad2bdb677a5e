#pragma once
// CollisionEventOnce: on a character that a queue of obstacles passes one
// after the other. Each obstacle is judged once, at the moment its x
// crosses the character's x (moving RIGHT: its x is less than the
// character's; LEFT: greater): did the boxes of its collider and of `col`
// overlap then? The verdict goes to collisionResult, with the character's
// position on a hit and the obstacle's on a miss, and the obstacle leaves
// the queue, so touching over several frames still gives one verdict.
//
// At most one obstacle is judged per frame, front first: two that cross in
// the same frame are judged in two frames, in queue order. An obstacle
// destroyed before its turn leaves the queue unjudged (it never blocks the
// ones behind it). Main thread only.
#include <deque>
#include <functional>
#include <vector>

#include "eng/core/math.h"
#include "eng/physics/physics.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "eng/scene/transform.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct CollisionEventOnceSettings {
  enum class MOVE_DIR { RIGHT = 0, LEFT = 1 };
  MOVE_DIR moveDir = MOVE_DIR::RIGHT;
};

class CollisionEventOnce : public eng::WithSettings<eng::Component, CollisionEventOnceSettings> {
public:

  // One obstacle: the transform whose x is watched and its collider.
  struct ColliderCheck {
    eng::Handle<eng::Transform> trans;
    eng::Handle<eng::Collider2D> collider;
  };

  // (position, targetCollider, isCollision): the character's position on a
  // hit, the obstacle's on a miss; the obstacle's collider.
  using CollisionResultEvent = std::function<void(eng::Vec3, eng::Collider2D*, bool)>;

  // The character's collider (serialized setting).
  eng::Handle<eng::Collider2D> col;
  CollisionResultEvent collisionResult;

  // Direction and callback; the queue becomes checkPoints, in order.
  void Init(MOVE_DIR dir, const std::vector<ColliderCheck>& checkPoints, CollisionResultEvent collisionEvent);
  // Obstacles still to judge.
  size_t pendingCount() const { return _checkQueue.size(); }

protected:
  void Update() override;

private:
  std::deque<ColliderCheck> _checkQueue;
};

}  // namespace nautilo
