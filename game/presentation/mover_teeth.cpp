/*
 * Runs the wandering as one endless task that starts tweens on the transform and then waits as
 * long as they last, so one step ends before the next begins. The boundary's box is fetched again
 * for each choice of a point, so a moving boundary is followed, and a lost one ends the task.
 */
#include "game/presentation/mover_teeth.h"

#include <algorithm>

#include "eng/core/log.h"
#include "eng/core/random.h"
#include "eng/physics/physics.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"
#include "eng/tween/tween.h"
#include "eng/tween/tweens.h"

namespace nautilo {

eng::Vec2 Mover_Teeth::IdlePoint(eng::Vec2 from, float radius, const eng::Bounds& box) {
  eng::Vec2 candidate = from;
  for (int i = 0; i < IDLE_POINT_ATTEMPTS; ++i) {
    candidate = from + eng::Random::Current().InsideUnitCircle() * radius;
    if (box.Contains2D(candidate)) return candidate;
  }
  // The last draw is pulled to the nearest point of the box: with x from -3 to 3, a draw at x = 7
  // becomes 3.
  return {std::clamp(candidate.x, box.min().x, box.max().x), std::clamp(candidate.y, box.min().y, box.max().y)};
}

bool Mover_Teeth::Boundary(eng::Bounds& box) const {
  const eng::Collider2D* boundary = moveBoundary.get();
  if (!boundary) {
    eng::Log::Error("Mover_Teeth on '" + gameObject().name() + "' has no moveBoundary; it stays where it is");
    return false;
  }
  box = boundary->bounds();
  return true;
}

eng::Task Mover_Teeth::CMove() {
  eng::Random& random = eng::Random::Current();
  while (true) {
    eng::Bounds box;
    if (!Boundary(box)) co_return;
    eng::Vec2 target = transform().position().xy() + random.InsideUnitCircle() * moveRadius;
    while (!box.Contains2D(target)) {
      // Giving up the frame between draws keeps a figure out of reach of the box from blocking the
      // game in this loop.
      co_await eng::NextFrame{};
      if (!Boundary(box)) co_return;
      target = transform().position().xy() + random.InsideUnitCircle() * moveRadius;
    }

    co_await eng::WaitSeconds{random.Range(minWaitTimeToMove, maxWaitTimeToMove)};

    const eng::Vec3 to(target, 0);
    switch (static_cast<EMoveType>(random.Range(0, 3))) {
      case EMoveType::Move:
        eng::Tween::LocalMove(transform(), to, moveTime);
        break;
      case EMoveType::Jump:
        eng::Tween::LocalJump(transform(), to, JUMP_POWER, 1, moveTime);
        break;
      case EMoveType::RotateMove:
        eng::Tween::LocalMove(transform(), to, moveTime);
        // Two incremental loops of 180 degrees, each over half of moveTime, add up to a full turn
        // that ends together with the slide.
        eng::Tween::LocalRotateZ(transform(), 180, moveTime / 2, eng::RotateMode::FastBeyond360)
            .SetLoops(2, eng::LoopType::Incremental);
        break;
    }
    co_await eng::WaitSeconds{moveTime};

    if (!Boundary(box)) co_return;
    // The centre is read after the move has had its time, so the drift stays around the place
    // reached; with moveRadius 2 its radius is 0.5.
    const eng::Vec2 idle = IdlePoint(transform().position().xy(), moveRadius / 4, box);
    const float idleTime = random.Range(minIdleTime, maxIdleTime);
    eng::Tween::LocalMove(transform(), eng::Vec3(idle, 0), idleTime);
    co_await eng::WaitSeconds{idleTime};
  }
}

void Mover_Teeth::OnDisable() {
  // The tweens run apart from the task, so stopping the task alone would let the current move play
  // on.
  eng::Tweens::Kill(transform());
  StopAllTasks();
}

}  // namespace nautilo
