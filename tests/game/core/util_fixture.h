#pragma once
// An Engine on a manual clock with tweens, 2D physics and the HTTP poll
// installed, a captured log, a seeded global random stream and fresh
// run-long managers.
// The frame step is 1/32 s: a power of two, so fade alphas and game time
// add up exactly and frame numbers in assertions are exact.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "eng/core/random.h"
#include "eng/core/time.h"
#include "eng/net/fake_transport.h"
#include "eng/net/http.h"
#include "eng/physics/physics.h"
#include "eng/prefs/memory_preferences.h"
#include "eng/prefs/prefs.h"
#include "eng/scene/engine.h"
#include "eng/scene/game_object.h"
#include "eng/tween/tweens.h"
#include "game/core/game_manager.h"
#include "game/core/resource_manager.h"
#include "game/core/util.h"
#include "support/game/game_run.h"
#include "support/light/log_capture.h"

namespace core_test {

inline constexpr double kStep = 1.0 / 32.0;

using Hook = testing_support::FrameHook;

class CoreTest : public ::testing::Test {
protected:
  eng::ManualClock clock{kStep};
  testing_support::LogCapture logs;
  eng::Engine engine{clock};
  eng::net::FakeTransport* http = nullptr;

  CoreTest() {
    // Statics of an earlier test's run would leak into this one.
    testing_support::ResetGameRun();
    eng::Preferences::Install(std::make_unique<eng::MemoryPreferences>());
    eng::InstallTweens(engine);
    eng::InstallPhysics(engine);
    auto fake = std::make_unique<eng::net::FakeTransport>();
    http = fake.get();
    eng::net::Http::Current().Reset();
    eng::net::Http::Install(std::move(fake));
    engine.AddHook(eng::Phase::Posts, 0, "http", [] { eng::net::Http::Current().Poll(); });
    eng::Random::Current().Seed(11);
  }
  ~CoreTest() override {
    eng::net::Http::Current().Reset();
    eng::net::Http::Install(nullptr);
  }

  void Frame() {
    clock.Step();
    engine.RunFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Runs `fn` in the Update of the next frame, then finishes that frame.
  void InNextFrame(std::function<void()> fn) {
    auto* hook = eng::GameObject::Create("hook")->AddComponent<Hook>();
    hook->once = std::move(fn);
    Frame();
    eng::Destroy(&hook->gameObject());
  }
};

}  // namespace core_test
