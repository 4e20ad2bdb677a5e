#pragma once
// The whale chapter's headless app and counted keyed sounds, plus keys whose
// clip lasts a chosen time (for steps that wait until a line is spoken) and
// a one-shot clip of a given frame count (30 frames a second, one clip frame
// per engine frame).
#include <memory>
#include <string>
#include <vector>

#include "eng/anim/clip_asset.h"
#include "whale_fixture.h"

namespace penguin_test {

// Counts its picks like CountingPicker, with a silent clip of `seconds`.
class TimedPicker : public nautilo::AudioClipPicker {
public:
  std::map<std::string, int>* counts = nullptr;
  std::string key;
  nautilo::AudioClipPtr clip;
  nautilo::AudioClipPtr GetAudioClip() override {
    ++(*counts)[key];
    return clip;
  }
};

class PenguinTest : public whale_test::WhaleTest {
protected:
  void Seconds(float s) { Frames(static_cast<int>(s * 30 + 0.5f)); }

  // A key under the scene's AudioController (AddAudio first) lasting `seconds`.
  void AddTimedKey(const std::string& key, float seconds) {
    eng::GameObject* go = eng::GameObject::Create(key, &nautilo::AudioController::Instance()->transform());
    auto* picker = go->AddComponent<TimedPicker>();
    picker->counts = &played;
    picker->key = key;
    const auto samples = static_cast<size_t>(seconds * eng::kAudioSampleRate);
    picker->clip = eng::AudioClip::FromSamples(key, 1, eng::kAudioSampleRate, std::vector<int16_t>(samples, 0));
    go->AddComponent<nautilo::AudioClipActivator>()->activatorKey = key;
  }

  static std::shared_ptr<eng::ClipAsset> MakeClip(const std::string& name, int frames) {
    auto clip = std::make_shared<eng::ClipAsset>();
    clip->path = "Test/" + name;
    clip->name = name;
    clip->frameRate = 30;
    clip->frameCount = frames;
    clip->frames.resize(static_cast<size_t>(frames));
    clip->frameBounds.resize(static_cast<size_t>(frames));
    return clip;
  }
};

}  // namespace penguin_test
