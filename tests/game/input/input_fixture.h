#pragma once
// The headless app (1/30 s per frame, no pixels) with 2D physics, tweens, a
// main camera of half-height 5 at the origin and an event system; the
// run-long managers reset so each test is a fresh run. `Play` drives a
// pointer script (eng::InputScript text, frames from 1) and `Recorder`
// writes every InputController event as "<event> <pointer>" ("t0" touch 0,
// "m1" mouse button 1, "cursor").
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eng/input/input_script.h"
#include "eng/physics/physics.h"
#include "eng/render/camera.h"
#include "eng/scene/game_object.h"
#include "eng/tween/tweens.h"
#include "eng/ui/event_system.h"
#include "game/input/input_controller.h"
#include "support/game/game_run.h"
#include "support/headless/headless_app.h"

namespace input_test {

using nautilo::InputController;
using nautilo::PointerActionInfo;

inline std::string Name(const nautilo::PointerInfo& p) {
  if (auto* t = dynamic_cast<const nautilo::TouchInfo*>(&p)) return "t" + std::to_string(t->touchId);
  if (auto* b = dynamic_cast<const nautilo::MouseButtonInfo*>(&p)) return "m" + std::to_string(b->mouseButtonId);
  return "cursor";
}

class InputTest : public ::testing::Test {
protected:
  explicit InputTest(bool mouse = false) : app_(Options()) {
    eng::InstallPhysics(app_.engine());
    eng::InstallTweens(app_.engine());
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<eng::Camera>();
    eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
    app_.input().set_mousePresent(mouse);
    app_.RunFrames(1);  // publishes the screen size
  }
  ~InputTest() override { testing_support::ResetGameRun(); }

  static testing_support::HeadlessOptions Options() { return testing_support::FreshRunOptions(false); }

  testing_support::HeadlessApp& app() { return app_; }
  void Frames(int n) { app_.RunFrames(n); }
  // Plays `script` frame by frame from its frame 1, then `after` more frames.
  void Play(const std::string& script, int after = 1) {
    const eng::InputScript s = eng::InputScript::Parse(script, "test script");
    for (int f = 1; f <= s.lastFrame() + after; ++f) {
      frame = f;
      s.Play(f, app_.input());
      app_.RunFrames(1);
    }
  }

  // The script frame being run (for recorders).
  int frame = 0;

private:
  testing_support::HeadlessApp app_;
};

// Every event of the controller, in firing order.
struct Recorder {
  std::vector<std::string> events;
  std::vector<int> frames;
  explicit Recorder(InputController& c, const int& frame) {
    auto on = [&](eng::Event<PointerActionInfo&>& e, std::string what) {
      e.Add([this, &frame, what](PointerActionInfo& p) { Log(frame, what + " " + Name(p)); });
    };
    on(c.pressed, "pressed");
    on(c.released, "released");
    on(c.tapped, "tapped");
    on(c.startedDrag, "startedDrag");
    on(c.dragged, "dragged");
    on(c.startedHold, "startedHold");
    c.spunWheel.Add([this, &frame](const nautilo::WheelInfo& w) {
      Log(frame, "spunWheel " + std::to_string(w.zoomAmount).substr(0, 4));
    });
    c.pinched.Add([this, &frame](const nautilo::PinchInfo& p) {
      Log(frame, "pinched " + Name(*p.touch1) + " " + Name(*p.touch2));
    });
    c.mouseMoved.Add([this, &frame](nautilo::PointerInfo& p) { Log(frame, "mouseMoved " + Name(p)); });
  }
  void Log(int f, std::string e) {
    events.push_back(std::move(e));
    frames.push_back(f);
  }
  // The frame of the first event `e`, or -1.
  int FrameOf(const std::string& e) const {
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i] == e) return frames[i];
    return -1;
  }
};

}  // namespace input_test
