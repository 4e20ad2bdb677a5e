#pragma once
// The headless app (1/30 s per frame) with tweens, clips and 2D physics, a
// main camera of half-height 5, an event system, an AudioController whose
// "eff_main" counts its plays, and a camera-mode canvas (1920x1080
// reference) on the "UI" layer: what the lobby gives its carousel. The
// run-long state is reset on both ends, so each test is a fresh run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/scenes/lobby/lobby_carousel.h"
#include "eng/anim/anim.h"
#include "eng/physics/physics.h"
#include "eng/render/camera.h"
#include "eng/scene/game_object.h"
#include "eng/tween/tweens.h"
#include "eng/ui/canvas.h"
#include "eng/ui/canvas_scaler.h"
#include "eng/ui/event_system.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/scroll_rect.h"
#include "game/audio/audio_clip_activator.h"
#include "game/audio/audio_clip_picker.h"
#include "game/audio/audio_controller.h"
#include "game/core/loop_scroll_view.h"
#include "support/game/game_run.h"
#include "support/headless/headless_app.h"

namespace lobby_test {

inline constexpr float kStep = 1.0f / 30.0f;

// Counts the plays of its key (and plays nothing).
class CountingPicker : public nautilo::AudioClipPicker {
public:
  int plays = 0;
  nautilo::AudioClipPtr GetAudioClip() override {
    ++plays;
    return nullptr;
  }
};

class LobbyTest : public ::testing::Test {
protected:
  explicit LobbyTest(bool pixels = false, int width = 1280, int height = 720) : app_(Options(pixels, width, height)) {
    eng::InstallTweens(app_.engine());
    eng::InstallAnimation(app_.engine());
    eng::InstallPhysics(app_.engine());
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().set_position({0, 0, -10});
    camera_ = cam->AddComponent<eng::Camera>();
    eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();

    eng::GameObject* audio = eng::GameObject::Create("AudioController");
    audio->AddComponent<nautilo::AudioController>();
    eng::GameObject* key = eng::GameObject::Create("eff_main", &audio->transform());
    effMain_ = key->AddComponent<CountingPicker>();
    key->AddComponent<nautilo::AudioClipActivator>()->activatorKey = "eff_main";

    eng::GameObject* canvasObject = eng::GameObject::Create("Canvas", nullptr, std::make_unique<eng::RectTransform>());
    auto* canvas = canvasObject->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::RenderMode::ScreenSpaceCamera;
    canvas->set_worldCamera(camera_.get());
    canvas->set_sortingLayerName("UI");
    auto* scaler = canvasObject->AddComponent<eng::CanvasScaler>();
    scaler->uiScaleMode = eng::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    scaler->screenMatchMode = eng::CanvasScaler::ScreenMatchMode::Expand;
    canvas_ = canvas;
    app_.RunFrames(1);  // publishes the screen size
  }
  ~LobbyTest() override { testing_support::ResetGameRun(); }

  static testing_support::HeadlessOptions Options(bool pixels, int width, int height) {
    return testing_support::FreshRunOptions(pixels, width, height);
  }

  testing_support::HeadlessApp& app() { return app_; }
  testing_support::LogCapture& logs() { return app_.log(); }
  void Frames(int n) { app_.RunFrames(n); }
  eng::Camera& camera() { return *camera_; }
  eng::RectTransform& canvasRect() { return static_cast<eng::RectTransform&>(canvas_->transform()); }
  int effMainPlays() const { return effMain_->plays; }

  // The real carousel; `tune` may change the view's settings before the
  // lobby's first-frame layout, which this runs.
  nautilo::LoopScrollView& BuildCarousel(const std::function<void(nautilo::LoopScrollView&)>& tune = {}) {
    view_ = nautilo::content::BuildLobbyCarousel(canvasRect(), [this](nautilo::LoopScrollItem& item) {
      taps.push_back(item.index);
      if (onSelect) onSelect(item);
    });
    if (tune) tune(*view_);
    view_->InitScrollItem();
    return *view_;
  }
  nautilo::LoopScrollView& view() { return *view_; }
  nautilo::LoopScrollItem& item(int i) { return *view_->items.at(static_cast<size_t>(i)); }
  eng::RectTransform& content() { return *view_->scrollRect->content(); }
  float contentX() { return content().anchoredPosition().x; }
  // Where item i stands from the middle of the row (canvas units).
  float Offset(int i) { return contentX() + item(i).Trans()->anchoredPosition().x; }
  // The item's centre on the screen.
  eng::Vec2 ScreenOf(int i) { return camera().WorldToScreenPoint(item(i).transform().position()).xy(); }
  // Canvas units to screen pixels.
  float PixelsPerUnit() { return static_cast<float>(eng::Camera::screenHeight()) / 1080.0f; }

  std::vector<int> taps;
  std::function<void(nautilo::LoopScrollItem&)> onSelect;

private:
  testing_support::HeadlessApp app_;
  eng::Handle<eng::Camera> camera_;
  eng::Handle<eng::Canvas> canvas_;
  eng::Handle<CountingPicker> effMain_;
  nautilo::LoopScrollView* view_ = nullptr;
};

}  // namespace lobby_test
