#pragma once
// Blowfish: the balloon game's blowfish. Its animator holds "idle" and
// "angry", its input is the grip the child presses; hitCollision is the body
// that pops what it touches while the child drags it. The step
// (BlowfishBalloonGame) does the rest. Main thread only.
#include "eng/physics/physics.h"
#include "eng/scene/object.h"
#include "game/presentation/flash_object.h"

namespace nautilo {

class Blowfish : public FlashObject {
public:
  Blowfish() { wantsUpdates_ = false; }

  // A balloon or black fish whose position lies inside this circle's box pops.
  eng::Handle<eng::CircleCollider2D> hitCollision;
};

}  // namespace nautilo
