#pragma once
// Mover_Teeth: the restless wandering of a germ-like figure inside a box
// (the bounding box of moveBoundary). Forever: pick a point within
// moveRadius that lies in the box (one try a frame), wait a while, move
// there by a slide, a hop or a slide with a full turn, then drift idly to a
// point within moveRadius / 4 for minIdleTime to maxIdleTime seconds.
//
// Points are chosen around the world position and applied as local
// positions (depth 0): put the figure under a parent at the origin. The
// idle point is drawn at most IDLE_POINT_ATTEMPTS times and then clamped
// into the box, so a figure pushed far outside (the box lies beyond the
// reach of every draw) drifts back toward it instead of hanging the frame.
// Disabling the component kills the tweens of its transform and ends the
// wandering for good. Game time; global random stream. Main thread only.
#include "eng/core/math.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "eng/task/task.h"

namespace eng {
class Collider2D;
}

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct Mover_TeethSettings {
  float moveRadius = 2;
  float minWaitTimeToMove = 0;
  float maxWaitTimeToMove = 2;
  float moveTime = 0.5f;
  float minIdleTime = 1;
  float maxIdleTime = 2.5f;
};

class Mover_Teeth : public eng::WithSettings<eng::Component, Mover_TeethSettings> {
public:
  enum class EMoveType : int { Move = 0, Jump = 1, RotateMove = 2 };

  // Draws of an idle point before it is clamped into the box.
  static constexpr int IDLE_POINT_ATTEMPTS = 30;
  static constexpr float JUMP_POWER = 0.3f;

  Mover_Teeth() { wantsUpdates_ = false; }

  eng::Handle<eng::Collider2D> moveBoundary;

  // A point within `radius` of `from` inside `box`: drawn up to
  // IDLE_POINT_ATTEMPTS times, else the last draw clamped into the box.
  static eng::Vec2 IdlePoint(eng::Vec2 from, float radius, const eng::Bounds& box);

protected:
  void Start() override { StartTask(CMove()); }
  void OnDisable() override;

private:
  eng::Task CMove();
  // The boundary's box, or false after an error naming the object.
  bool Boundary(eng::Bounds& box) const;
};

}  // namespace nautilo
