#pragma once
// The headless app with scenes, tweens and clips installed, a fresh run,
// memory preferences, a bridge that records ad requests, and a test table
// of scene configurations in place of the shipped one.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "eng/anim/anim.h"
#include "eng/core/log.h"
#include "eng/scene/game_object.h"
#include "eng/scene/scene_manager.h"
#include "eng/tween/tweens.h"
#include "game/core/game_scene_controller.h"
#include "game/core/scene_data.h"
#include "game/native/admob_controller.h"
#include "game/native/dummy_native_manager.h"
#include "game/native/native_manager.h"
#include "support/game/game_run.h"
#include "support/headless/headless_app.h"

namespace flow_test {

// 2026-12-25 10:00 local, in ticks: any fixed time works, no ad was shown before.
inline constexpr int64_t kNow = 639'023'400'000'000'000;

class AdRecorder : public Velmo::Module::Native::DummyNativeManager {
public:
  int interstitials = 0;
  using DummyNativeManager::InterstitialAd;
  void InterstitialAd(const std::string& action) override {
    if (action == "on") ++interstitials;
  }
};

inline nautilo::SceneData Config(nautilo::EGameType type, const std::string& name) {
  nautilo::SceneData d;
  d.gameType = type;
  d.sceneType = nautilo::ESceneType::Game;
  d.set_SceneName(name);
  return d;
}

inline testing_support::HeadlessOptions Options(bool pixels) {
  testing_support::HeadlessOptions o;
  o.pixels = pixels;
  return o;
}

class FlowTest : public ::testing::Test {
protected:
  explicit FlowTest(bool pixels = false) : app_(Options(pixels)) {
    eng::InstallScenes(app_.engine());
    eng::InstallTweens(app_.engine());
    eng::InstallAnimation(app_.engine());
    using Velmo::Module::Native::NativeManager;
    NativeManager::SetBridgeMaker([this](eng::GameObject& go) {
      bridge = go.AddComponent<AdRecorder>();
      return NativeManager::MakeRoles(bridge);
    });
    NativeManager::Init();
    nautilo::AdmobController::SetTickSource([] { return kNow; });
  }
  ~FlowTest() override {
    nautilo::AdmobController::SetTickSource({});
    for (const std::string& name : registered_) eng::SceneManager::Unregister(name);
  }

  // A scene that records its builds; `extra` builds more into it.
  void RegisterScene(const std::string& name, std::function<void()> extra = nullptr) {
    eng::SceneManager::Register(name, [this, name, extra] {
      builds.push_back(name);
      if (extra) extra();
    });
    registered_.push_back(name);
  }
  std::string Active() const { return eng::SceneManager::activeSceneName(); }
  void Frames(int n) { app_.RunFrames(n); }
  // Runs frames until `pred`, at most `max`; the frames it took (max + 1: never).
  int FramesUntil(const std::function<bool()>& pred, int max = 300) {
    for (int i = 1; i <= max; ++i) {
      app_.RunFrames(1);
      if (pred()) return i;
    }
    return max + 1;
  }
  bool Logged(eng::LogLevel level, const std::string& part) {
    for (const auto& e : app_.log().entries())
      if (e.level == level && e.text.find(part) != std::string::npos) return true;
    return false;
  }

  testing_support::RunScope run_;
  testing_support::HeadlessApp app_;
  AdRecorder* bridge = nullptr;
  std::vector<std::string> builds;

private:
  std::vector<std::string> registered_;
};

}  // namespace flow_test
