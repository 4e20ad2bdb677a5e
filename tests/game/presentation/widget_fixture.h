#pragma once
// The headless app (1/30 s per frame; no pixels unless asked) with tweens
// installed, a seeded random stream, the widget templates registered and
// the run-long managers reset, so each test starts from a fresh run.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "content/templates/widgets/widget_templates.h"
#include "eng/core/random.h"
#include "eng/core/time.h"
#include "eng/scene/game_object.h"
#include "eng/tween/tweens.h"
#include "game/audio/audio_controller.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/core/util.h"
#include "support/game/game_run.h"
#include "support/headless/headless_app.h"

namespace widget_test {

inline constexpr float kStep = 1.0f / 30.0f;

using Hook = testing_support::FrameHook;

inline void ResetRunState() { testing_support::ResetGameRun(); }

class WidgetTest : public ::testing::Test {
protected:
  explicit WidgetTest(bool pixels = false) : app_(Options(pixels)) {
    eng::InstallTweens(app_.engine());
    eng::Random::Current().Seed(7);
    nautilo::content::RegisterWidgetTemplates();
    app_.RunFrames(1);  // publishes the screen size
  }
  ~WidgetTest() override { ResetRunState(); }

  static testing_support::HeadlessOptions Options(bool pixels) {
    ResetRunState();  // before the app: its first frame may reach a manager
    testing_support::HeadlessOptions o;
    o.pixels = pixels;
    return o;
  }

  testing_support::HeadlessApp& app() { return app_; }
  testing_support::LogCapture& logs() { return app_.log(); }
  void Frames(int n) { app_.RunFrames(n); }
  // Runs `fn` in the Update of the next frame, then finishes that frame.
  void InNextFrame(std::function<void()> fn) {
    auto* hook = eng::GameObject::Create("hook")->AddComponent<Hook>();
    hook->once = std::move(fn);
    Frames(1);
    eng::Destroy(&hook->gameObject());
  }

private:
  testing_support::HeadlessApp app_;
};

}  // namespace widget_test
