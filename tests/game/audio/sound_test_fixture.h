#pragma once
// An Engine on a manual clock (1/30 s per frame) with the audio service on
// the null device (advanced by that clock, as the app does it), preferences
// in memory, and the game's static state reset before and after each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "eng/audio/audio.h"
#include "eng/audio/audio_clip.h"
#include "eng/audio/null_audio_device.h"
#include "eng/core/clock.h"
#include "eng/core/device.h"
#include "eng/core/time.h"
#include "eng/prefs/memory_preferences.h"
#include "eng/prefs/prefs.h"
#include "eng/scene/engine.h"
#include "eng/scene/game_object.h"
#include "game/audio/custom_audio_source.h"
#include "game/audio/sound_manager.h"
#include "game/core/data_initializer.h"
#include "game/core/game_manager.h"
#include "support/game/game_run.h"
#include "support/light/log_capture.h"

namespace sound_test {

constexpr double kStep = 1.0 / 30.0;
// The null device mixes exactly this many sample frames per test frame.
constexpr int kSamplesPerFrame = eng::kAudioSampleRate / 30;

// A constant tone lasting `frames` test frames.
inline nautilo::AudioClipPtr ToneFrames(const std::string& name, int frames) {
  return eng::AudioClip::FromSamples(name, 1, eng::kAudioSampleRate,
                                     std::vector<int16_t>(static_cast<size_t>(frames * kSamplesPerFrame), 8000));
}

// Resets what lives for the run (static state of the game and the engine).
inline void ResetGameStatics() { testing_support::ResetGameRun(); }

// Installs memory preferences and a copy of the device facts for one test.
using RunEnvironment = testing_support::RunScope;

class SoundTest : public ::testing::Test {
protected:
  // Declaration order is destruction order reversed: the engine shuts down
  // (destroying every source) while the audio service and the log still exist.
  RunEnvironment env;
  eng::ManualClock clock{kStep};
  testing_support::LogCapture logs;
  std::optional<eng::Audio> audio{std::in_place,
                                  eng::AudioSettings{.device = eng::AudioDeviceKind::Null, .clock = &clock}};
  eng::Engine engine{clock};

  SoundTest() {
    engine.AddHook(eng::Phase::Pump, 0, "audio", [this] {
      if (audio) audio->Update();
    });
  }

  void Frame() {
    clock.Step();
    engine.RunFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  nautilo::SoundManager* Sound() { return nautilo::SoundManager::Instance(); }
  // Loudest sample the null device mixed in the last frame.
  float Peak() { return audio->nullDevice()->lastPeak(); }

  // The live source with this index, wherever it is (free, track, music).
  nautilo::CustomAudioSource* FindSource(int index) {
    auto* manager = nautilo::SoundManager::Instance();
    for (auto* source : manager->gameObject().GetComponentsInChildren<nautilo::CustomAudioSource>(true))
      if (source->Index() == index && !source->IsDestroyPending()) return source;
    return nullptr;
  }
  // Indices of the manager's sources that sound now (the music excluded).
  std::vector<int> PlayingIndices() {
    std::vector<int> out;
    auto* manager = nautilo::SoundManager::Instance();
    for (auto* source : manager->gameObject().GetComponentsInChildren<nautilo::CustomAudioSource>(true))
      if (source != manager->BgmAud() && source->IsPlaying()) out.push_back(source->Index());
    return out;
  }
};

}  // namespace sound_test
