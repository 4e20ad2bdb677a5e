/*
 * Runs on one countdown: while time is left the object steps towards the stored target, and the
 * frame that uses it up picks a new target instead of moving.
 */
#include "game/presentation/random_move_in_range.h"

#include "eng/core/random.h"
#include "eng/core/time.h"
#include "eng/scene/transform.h"

namespace nautilo {

void RandomMoveInRange::Update() {
  if (stopRandomMove) return;
  const float dt = eng::Time::deltaTime();
  moveTime -= dt;
  if (moveTime > 0) {
    const eng::Vec3 p = transform().position();
    const eng::Vec3 way = target_ - p;
    const float step = dt * moveSpeed;
    // Landing on the target itself when the step covers the rest prevents overshoot: with 0.02
    // left and a step of 0.05 the object stops exactly there.
    transform().set_position(way.Length() <= step ? target_ : p + way.Normalized() * step);
    return;
  }
  moveTime = changeMovePointTime;
  eng::Random& random = eng::Random::Current();
  const eng::Rect& a = randomMoveArea;
  target_ = {random.Range(a.xMin(), a.xMax()), random.Range(a.yMin(), a.yMax()), 0};
  if (eng::Transform* root = rotateRoot.get())
    root->set_eulerAngles(transform().position().x < target_.x ? eng::Vec3{0, 0, 0} : eng::Vec3{0, 180, 0});
}

}  // namespace nautilo
