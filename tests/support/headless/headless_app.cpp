/*
 * Steps the app by hand and turns gestures into input events. Press, Move and Release only pass an
 * event to the input state, so Tap and Drag put a RunFrames between them to let the app take each
 * one in its own frame. Pixel and size calls go straight to the render backend and step nothing.
 */
#include "support/headless/headless_app.h"

#include "eng/render/camera.h"
#include "game/core/sorting_layers.h"

namespace testing_support {

HeadlessApp::HeadlessApp(HeadlessOptions options) {
  // As the app's main does before it builds the App.
  nautilo::RegisterSortingLayers();
  eng::AppOptions o;
  o.headless = true;
  o.nullRenderer = !options.pixels;
  o.width = options.width;
  o.height = options.height;
  o.scriptPath = options.scriptPath;
  o.lang = "en";  // tests do not depend on the machine's locale
  app_ = std::make_unique<eng::App>(std::move(o));
}

HeadlessApp::~HeadlessApp() = default;

void HeadlessApp::RunFrames(int n) {
  for (int i = 0; i < n; ++i) app_->Step();
}

bool HeadlessApp::RunUntil(const std::function<bool()>& pred, int maxFrames) {
  // The predicate is first tried after a step, so a maxFrames of 0 gives false even if it already
  // holds.
  for (int i = 0; i < maxFrames; ++i) {
    app_->Step();
    if (pred()) return true;
  }
  return false;
}

void HeadlessApp::Press(eng::Vec2 s, int finger) { input().FingerDown(finger, s); }
void HeadlessApp::Move(eng::Vec2 s, int finger) { input().FingerMove(finger, s); }
void HeadlessApp::Release(eng::Vec2 s, int finger) { input().FingerUp(finger, s); }

void HeadlessApp::Tap(eng::Vec2 s, int finger) {
  Press(s, finger);
  RunFrames(1);
  Release(s, finger);
  RunFrames(1);
}

void HeadlessApp::Drag(eng::Vec2 from, eng::Vec2 to, int frames, int finger) {
  if (frames < 1) frames = 1;
  Press(from, finger);
  RunFrames(1);
  for (int i = 1; i <= frames; ++i) {
    // The cast keeps the fraction from truncating to 0: with 4 frames it runs 0.25, 0.5, 0.75, 1,
    // so the last move reaches `to` before the release.
    Move(eng::Vec2::Lerp(from, to, static_cast<float>(i) / frames), finger);
    RunFrames(1);
  }
  Release(to, finger);
  RunFrames(1);
}

eng::Vec2 HeadlessApp::ToScreen(eng::Vec2 world) const {
  eng::Camera* cam = eng::Camera::main();
  // With no main camera the point comes back unconverted.
  if (!cam) return world;
  return cam->WorldToScreenPoint(eng::Vec3(world, 0)).xy();
}

bool HeadlessApp::Screenshot(const std::string& path) { return app_->renderBackend().SaveScreenshot(path); }

eng::Color32 HeadlessApp::ReadPixel(int x, int y) {
  eng::Color32 c{255, 0, 255, 255};
  if (!app_->renderBackend().ReadPixel(x, y, c)) return {255, 0, 255, 255};
  return c;
}

void HeadlessApp::SetScreenSize(int width, int height) { app_->renderBackend().SetOutputSize(width, height); }

}  // namespace testing_support
