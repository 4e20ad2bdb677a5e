/*
 * Runs the castle's shake, peek, snap and hide cycle as one endless coroutine: tweens do the
 * moving, and the waits between them keep the steps in order.
 */
#include "game/chapters/seal/sand_castle.h"

#include <cmath>
#include <numbers>

#include "eng/core/random.h"
#include "eng/tween/tween.h"
#include "game/audio/audio_controller.h"

namespace nautilo {

void SandCastle::Play() {
  // One loop at a time: a second Play would stack two crabs' worth of peeks.
  Stop();
  _loop = StartTask(PlayCoroutine());
}

void SandCastle::Stop() { StopAllTasks(); }

eng::Task SandCastle::PlayCoroutine() {
  for (;;) {
    eng::Tween::ShakePosition(transform(), shakeDuration, shakeStrength, shakeVibrato, shakeRandomness, false);
    co_await eng::WaitSeconds{SHAKE_WAIT_TIME};

    eng::Transform* peek = crab.get();
    if (!peek) {
      co_await eng::NextFrame{};
      continue;
    }
    const float a = eng::Random::Current().Range(rotateMin, rotateMax) - 90.0f;
    const float rad = a * std::numbers::pi_v<float> / 180.0f;
    peek->set_localRotation(eng::Quat::EulerZ(a));
    const eng::Vec3 p = peek->localPosition();
    // Up turned by a is (-sin a, cos a). A draw of 0 gives a = -90, so the crab moves by distance
    // along +x; the 0.9 scales the whole y, p.y included.
    eng::Tween::LocalMove(*peek, eng::Vec3(p.x - std::sin(rad) * distance, (p.y + std::cos(rad) * distance) * 0.9f, 0),
                          APPEAR_TIME);
    co_await eng::WaitSeconds{APPEAR_TIME};

    for (int i = 0; i < SNAP_COUNT; ++i) {
      if (eng::VectorClipController* claw = crabClipController.get()) claw->PlayFromStart();
      AudioController::PlayClipByKeyFor(*this, "SandCastle", "crab");
      co_await eng::WaitSeconds{SNAP_TIME};
    }

    // Re-resolved: the crab may be gone after the waits.
    if (eng::Transform* back = crab.get()) eng::Tween::LocalMove(*back, p, DISAPPEAR_TIME);
    co_await eng::WaitSeconds{DISAPPEAR_TIME};
  }
}

}  // namespace nautilo
