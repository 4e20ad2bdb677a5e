#pragma once
// SandCastle: the sand castle of the seal chapter's rolling game, with the
// crab that lives in it. Play starts its loop: the castle shakes, the crab
// peeks out in a random direction, snaps its claws twice ("crab") and hides
// again, over and over; Stop ends the loop (a peek under way finishes its
// move). A tap on the castle is its `input` (FlashObject); the game decides
// what a tap does. Main thread only.
#include "eng/anim/vector_clip_controller.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "eng/scene/transform.h"
#include "eng/task/task.h"
#include "game/presentation/flash_object.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct SandCastleSettings {
  // Range of the peek direction, degrees.
  float rotateMin = -90.0f;
  float rotateMax = 90.0f;
  // How far the crab comes out, world units.
  float distance = 1.0f;
  float shakeDuration = 0.5f;
  float shakeStrength = 0.1f;
  int shakeVibrato = 10;
  float shakeRandomness = 90.0f;
};

class SandCastle : public eng::WithSettings<FlashObject, SandCastleSettings> {
public:
  SandCastle() { wantsUpdates_ = false; }

  static constexpr float APPEAR_TIME = 0.5f;
  static constexpr float DISAPPEAR_TIME = 0.5f;
  static constexpr float SNAP_TIME = 0.5f;
  static constexpr int SNAP_COUNT = 2;
  // Seconds between the shake's start and the crab's peek.
  static constexpr float SHAKE_WAIT_TIME = 1.0f;

  // Wired by the scene's builder: the peeking crab and its claw snap.
  eng::Handle<eng::Transform> crab;
  eng::Handle<eng::VectorClipController> crabClipController;

  void Play();
  void Stop();
  bool IsPlaying() const { return _loop.IsRunning(); }
  eng::Task PlayCoroutine();

private:
  eng::TaskHandle _loop;
};

}  // namespace nautilo
