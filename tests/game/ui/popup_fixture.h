#pragma once
// The headless app (1/30 s per frame) with tweens, an event system, the
// real popup templates and the baked "popups" and "words" resources, and the
// run-long managers reset so every test starts a fresh run. Pointer helpers
// tap UI objects where they are on the screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "content/templates/popups/popup_templates.h"
#include "eng/core/time.h"
#include "eng/prefs/memory_preferences.h"
#include "eng/prefs/prefs.h"
#include "eng/scene/game_object.h"
#include "eng/tween/tweens.h"
#include "eng/ui/canvas.h"
#include "eng/ui/canvas_scaler.h"
#include "eng/ui/event_system.h"
#include "eng/ui/rect_transform.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/core/util.h"
#include "game/ui/popup_controller.h"
#include "support/game/game_run.h"
#include "support/headless/headless_app.h"

namespace popup_test {

using Hook = testing_support::FrameHook;

inline void ResetRunState() {
  testing_support::ResetGameRun();
  eng::Preferences::Install(std::make_unique<eng::MemoryPreferences>());
}

// The screen point at the middle of a UI rect (overlay canvases only).
inline eng::Vec2 ScreenCentre(const eng::RectTransform& rt) {
  eng::Vec3 c[4];
  rt.GetWorldCorners(c);
  return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// An overlay canvas at the 1920 x 1080 frame for UI a test builds itself.
inline eng::RectTransform& OverlayCanvas(const std::string& name = "Canvas") {
  auto* go = eng::GameObject::Create(name, nullptr, std::make_unique<eng::RectTransform>());
  auto* canvas = go->AddComponent<eng::Canvas>();
  canvas->renderMode = eng::RenderMode::ScreenSpaceOverlay;
  auto* scaler = go->AddComponent<eng::CanvasScaler>();
  scaler->uiScaleMode = eng::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920, 1080};
  return static_cast<eng::RectTransform&>(go->transform());
}

class PopupTest : public ::testing::Test {
protected:
  explicit PopupTest(bool pixels = false, int width = 1280, int height = 720) : app_(Options(pixels, width, height)) {
    eng::InstallTweens(app_.engine());
    nautilo::content::RegisterPopupTemplates();
    eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
    app_.RunFrames(1);
  }
  ~PopupTest() override { ResetRunState(); }

  static testing_support::HeadlessOptions Options(bool pixels, int width, int height) {
    ResetRunState();
    testing_support::HeadlessOptions o;
    o.pixels = pixels;
    o.width = width;
    o.height = height;
    return o;
  }

  testing_support::HeadlessApp& app() { return app_; }
  testing_support::LogCapture& logs() { return app_.log(); }
  void Frames(int n) { app_.RunFrames(n); }
  void InNextFrame(std::function<void()> fn) {
    auto* hook = eng::GameObject::Create("hook")->AddComponent<Hook>();
    hook->once = std::move(fn);
    Frames(1);
    eng::Destroy(&hook->gameObject());
  }
  // A real tap on the UI rect: press and release over its middle.
  void TapOn(const eng::RectTransform& rt) { app_.Tap(ScreenCentre(rt)); }

private:
  testing_support::HeadlessApp app_;
};

}  // namespace popup_test
