#pragma once
// The headless app (null renderer, manual clock at 1/30 s) with physics and
// tweens installed and a seeded random stream, for the guides and movers.
// Each test starts a fresh run.
#include <gtest/gtest.h>

#include "eng/app/app.h"
#include "eng/core/clock.h"
#include "eng/core/random.h"
#include "eng/core/time.h"
#include "eng/physics/physics.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"
#include "eng/tween/tweens.h"
#include "support/game/game_run.h"
#include "support/headless/headless_app.h"

namespace motion_test {

inline constexpr float kStep = 1.0f / 30.0f;

class MotionTest : public ::testing::Test {
protected:
  MotionTest() : app_(Options()) {
    eng::InstallPhysics(app_.engine());
    eng::InstallTweens(app_.engine());
    eng::Random::Current().Seed(11);
    app_.RunFrames(1);
  }
  ~MotionTest() override { testing_support::ResetGameRun(); }

  static testing_support::HeadlessOptions Options() { return testing_support::FreshRunOptions(false); }

  testing_support::HeadlessApp& app() { return app_; }
  void Frames(int n) { app_.RunFrames(n); }
  // Frames of game time: whole 1/30 s frames covering `seconds`.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kStep + 0.5f)); }
  // The length of the next frames (the engine caps a frame at 1/3 s).
  void SetFrameStep(double seconds) { app_.app().manualClock()->set_step(seconds); }

  static eng::GameObject* Make(const char* name, eng::Vec3 at = {}, eng::Transform* parent = nullptr) {
    eng::GameObject* go = eng::GameObject::Create(name, parent);
    go->transform().set_position(at);
    return go;
  }

private:
  testing_support::HeadlessApp app_;
};

}  // namespace motion_test
