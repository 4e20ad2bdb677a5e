/*
 * Judges queued obstacles one at a time. Init replaces direction, callback and queue; each Update
 * then drops destroyed entries from the front, tests the first live one and reports a hit or miss
 * once its x has passed the character's.
 */
#include "game/input/collision_event_once.h"

#include <utility>

namespace nautilo {

namespace {

bool Overlap(const eng::Bounds& a, const eng::Bounds& b) {
  return a.min().x <= b.max().x && b.min().x <= a.max().x && a.min().y <= b.max().y && b.min().y <= a.max().y;
}

}  // namespace

void CollisionEventOnce::Init(MOVE_DIR dir, const std::vector<ColliderCheck>& checkPoints,
                              CollisionResultEvent collisionEvent) {
  moveDir = dir;
  collisionResult = std::move(collisionEvent);
  _checkQueue.assign(checkPoints.begin(), checkPoints.end());
}

void CollisionEventOnce::Update() {
  while (!_checkQueue.empty() && !(_checkQueue.front().trans && _checkQueue.front().collider)) _checkQueue.pop_front();
  if (_checkQueue.empty()) return;
  // A copy, because pop_front destroys the queue's entry while its handles are still needed.
  const ColliderCheck front = _checkQueue.front();
  eng::Transform& obstacle = *front.trans;
  const eng::Vec3 self = transform().position();
  const float x = obstacle.position().x;
  // Equal x does not count yet: moving RIGHT with self.x 2, an obstacle at 2 waits and one at 1.9
  // is judged.
  const bool crossed = moveDir == MOVE_DIR::RIGHT ? x < self.x : x > self.x;
  if (!crossed) return;
  // Off the queue before the callback: it may Init a new one.
  _checkQueue.pop_front();
  eng::Collider2D* target = front.collider.get();
  const eng::Collider2D* own = col.get();
  const bool isCollision = own && Overlap(target->bounds(), own->bounds());
  if (collisionResult) collisionResult(isCollision ? self : obstacle.position(), target, isCollision);
}

}  // namespace nautilo
