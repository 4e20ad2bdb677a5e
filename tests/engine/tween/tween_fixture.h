#pragma once
// An Engine on a manual clock (1/30 s per frame) with the tween hook
// installed, a captured log and a seeded global random stream.
// Tweens made in a test body (before the first frame) advance from frame 1:
// after k frames they have played k/30 s.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "eng/core/random.h"
#include "eng/core/time.h"
#include "eng/scene/engine.h"
#include "eng/scene/game_object.h"
#include "eng/tween/tween.h"
#include "eng/tween/tweens.h"
#include "support/light/log_capture.h"

namespace tween_test {

inline constexpr float kStep = 1.0f / 30.0f;

// Runs a function from its Update (to make tweens in the middle of a frame).
class Hook : public eng::Component {
public:
  std::function<void()> onUpdate;
protected:
  void Update() override {
    if (onUpdate) onUpdate();
  }
};

class TweenTest : public ::testing::Test {
protected:
  eng::ManualClock clock{1.0 / 30.0};
  testing_support::LogCapture logs;
  eng::Engine engine{clock};

  TweenTest() {
    eng::InstallTweens(engine);
    eng::Random::Current().Seed(7);
  }

  void Frame() {
    clock.Step();
    engine.RunFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  eng::Transform& Make(const std::string& name = "obj", eng::Vec3 localPosition = {}) {
    eng::Transform& t = eng::GameObject::Create(name)->transform();
    t.set_localPosition(localPosition);
    return t;
  }
};

// Records the frame number of each event, e.g. "start@1 cb@15 done@30".
struct Timeline {
  std::vector<std::string> events;
  auto Mark(std::string what) {
    return [this, what] { events.push_back(what + "@" + std::to_string(eng::Time::frameCount())); };
  }
  std::string Joined() const {
    std::string out;
    for (const auto& e : events) out += (out.empty() ? "" : " ") + e;
    return out;
  }
};

inline void ExpectNear(eng::Vec3 actual, eng::Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Signed z angle in (-180, 180].
inline float ZAngle(eng::Quat q) {
  float z = q.EulerZ();
  return z > 180.0f ? z - 360.0f : z;
}

}  // namespace tween_test
