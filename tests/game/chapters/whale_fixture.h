#pragma once
// The headless app (1/30 s per frame, no pixels) with physics, tweens, a
// main camera of half-height 5 at the origin, an event system, the effect,
// widget and popup templates, and a scene AudioController whose keys count
// how often each was played. Each test is a fresh run.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/templates/effects/effect_templates.h"
#include "content/templates/popups/popup_templates.h"
#include "content/templates/widgets/widget_templates.h"
#include "eng/audio/audio_clip.h"
#include "eng/core/random.h"
#include "eng/physics/physics.h"
#include "eng/render/camera.h"
#include "eng/scene/game_object.h"
#include "eng/tween/tweens.h"
#include "eng/ui/event_system.h"
#include "game/audio/audio_clip_activator.h"
#include "game/audio/audio_clip_picker.h"
#include "game/audio/audio_controller.h"
#include "game/core/game_base.h"
#include "support/game/game_run.h"
#include "support/headless/headless_app.h"

namespace whale_test {

inline constexpr float kFrame = 1.0f / 30;

// Counts its picks: every play of its key asks it once.
class CountingPicker : public nautilo::AudioClipPicker {
public:
  std::map<std::string, int>* counts = nullptr;
  std::string key;
  nautilo::AudioClipPtr GetAudioClip() override {
    ++(*counts)[key];
    return clip_;
  }

private:
  nautilo::AudioClipPtr clip_ =
      eng::AudioClip::FromSamples("tick", 1, eng::kAudioSampleRate, std::vector<int16_t>(64, 0));
};

// Clears a step's bindings one at a time (name, how to clear it) and checks
// after each that the step names exactly those cleared so far, in order.
inline void ExpectEachBindingNamed(const nautilo::GameBase& step,
                                   const std::vector<std::pair<std::string, std::function<void()>>>& unset) {
  std::vector<std::string> missing;
  step.CollectMissingBindings(missing);
  EXPECT_TRUE(missing.empty());
  std::vector<std::string> expected;
  for (const auto& [name, clear] : unset) {
    clear();
    expected.push_back(name);
    missing.clear();
    step.CollectMissingBindings(missing);
    EXPECT_EQ(missing, expected);
  }
}

class WhaleTest : public ::testing::Test {
protected:
  WhaleTest() : app_(Options()) {
    eng::InstallPhysics(app_.engine());
    eng::InstallTweens(app_.engine());
    eng::Random::Current().Seed(15);
    nautilo::content::RegisterEffectTemplates();
    nautilo::content::RegisterWidgetTemplates();
    nautilo::content::RegisterPopupTemplates();
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<eng::Camera>();
    eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
    app_.RunFrames(1);  // publishes the screen size
  }
  ~WhaleTest() override { testing_support::ResetGameRun(); }

  static testing_support::HeadlessOptions Options() { return testing_support::FreshRunOptions(false); }

  // The scene's keyed sounds, each counting its plays in `played`.
  void AddAudio(const std::vector<std::string>& keys) {
    auto* root = eng::GameObject::Create("AudioController");
    root->AddComponent<nautilo::AudioController>();
    for (const std::string& key : keys) {
      eng::GameObject* go = eng::GameObject::Create(key, &root->transform());
      auto* picker = go->AddComponent<CountingPicker>();
      picker->counts = &played;
      picker->key = key;
      go->AddComponent<nautilo::AudioClipActivator>()->activatorKey = key;
    }
  }

  testing_support::HeadlessApp& app() { return app_; }
  testing_support::LogCapture& logs() { return app_.log(); }
  void Frames(int n) { app_.RunFrames(n); }
  // Runs `fn` in the Update of the next frame, then finishes that frame.
  void InNextFrame(std::function<void()> fn) {
    auto* hook = eng::GameObject::Create("hook")->AddComponent<testing_support::FrameHook>();
    hook->once = std::move(fn);
    Frames(1);
    eng::Destroy(&hook->gameObject());
  }

  std::map<std::string, int> played;

private:
  testing_support::HeadlessApp app_;
};

}  // namespace whale_test
