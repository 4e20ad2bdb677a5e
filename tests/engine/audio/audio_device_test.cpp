/*
 * Tests what pulls sound out of the mixer: the null device, the SDL device on its dummy driver,
 * and the Audio service that chooses between them. The null device tests move a manual clock, call
 * Update and then read positions, frame counts and peaks, so they give the same result on any
 * machine and need no sound hardware. Audio installs itself as the current service, so each test
 * must let one instance go before it makes the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "audio_test_util.h"
#include "eng/audio/audio.h"
#include "eng/audio/mixer.h"
#include "eng/audio/null_audio_device.h"
#include "eng/audio/sdl_audio_device.h"
#include "eng/core/clock.h"
#include "eng/core/error.h"
#include "support/light/log_capture.h"

using namespace eng;
using namespace audio_test;

namespace {

constexpr int kRate = kAudioSampleRate;

TEST(NullAudioDevice, FollowsTheClockWithoutDrift) {
  Mixer mixer(kRate, 4);
  ManualClock clock(1.0 / 30.0);
  NullAudioDevice device(mixer, &clock);
  // 1/30 s is 1470 frames; 3000 frames of 1/30 s must be exactly 100 s.
  for (int i = 0; i < 3000; ++i) {
    clock.Step();
    device.Update();
  }
  EXPECT_EQ(device.framesAdvanced(), 100 * kRate);
  EXPECT_EQ(mixer.framesMixed(), 100 * kRate);
  // A step that is no whole number of frames still lands on the nearest frame.
  clock.Advance(0.0123);
  device.Update();
  // The expected count is rounded from the total time, not from the last step: 100.0123 s * 44100
  // = 4410542.43, so 4410542 frames.
  EXPECT_EQ(device.framesAdvanced(), std::llround((100.0 + 0.0123) * kRate));
}

TEST(NullAudioDevice, NonLoopingSoundEndsOnceItsLengthHasPassed) {
  Mixer mixer(kRate, 4);
  ManualClock clock(1.0 / 30.0);
  NullAudioDevice device(mixer, &clock);
  VoiceId once = mixer.Play(Constant(8000, kRate / 2));  // 0.5 s
  VoiceId looped = mixer.Play(Constant(8000, kRate / 2), {.volume = 1, .loop = true});
  int framesPlaying = 0;
  for (int frame = 1; frame <= 60; ++frame) {
    clock.Step();
    device.Update();
    // Asked after Update, so the frame that reaches the end of the clip already counts as not
    // playing.
    if (mixer.IsPlaying(once)) ++framesPlaying;
    ASSERT_TRUE(mixer.IsPlaying(looped)) << "frame " << frame;
  }
  // 15 frames of 1/30 s are exactly 0.5 s: it ends on the 15th.
  EXPECT_EQ(framesPlaying, 14);
  // After 2 s the loop has wrapped four times and is back at its start.
  EXPECT_NEAR(mixer.Position(looped), 0.0, 1.0 / kRate);
  clock.Advance(0.2);
  device.Update();
  EXPECT_NEAR(mixer.Position(looped), 0.2, 1.0 / kRate);
}

TEST(NullAudioDevice, PeakTellsSoundFromSilence) {
  Mixer mixer(kRate, 4);
  NullAudioDevice device(mixer, nullptr);
  device.Update();  // no clock: nothing moves
  EXPECT_EQ(device.framesAdvanced(), 0);
  VoiceId id = mixer.Play(Constant(16384, kRate), {.volume = 0.5f, .loop = true});
  device.Advance(100);
  // 16384 is half of full scale, and half volume on top gives 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(device.lastPeak(), 0.25f);
  mixer.SetVolume(id, 0.0f);
  device.Advance(100);
  EXPECT_EQ(device.lastPeak(), 0.0f);
  // Volume zero silences a voice but does not end it, so it can be turned up again later.
  EXPECT_TRUE(mixer.IsPlaying(id));
}

TEST(NullAudioDevice, CatchesUpAfterALongStallWithoutLosingTime) {
  Mixer mixer(kRate, 4);
  ManualClock clock;
  NullAudioDevice device(mixer, &clock);
  auto clip = Constant(16384, 3 * kRate);  // 3 s
  VoiceId looped = mixer.Play(clip, {.volume = 1, .loop = true});
  VoiceId once = mixer.Play(clip);
  clock.Advance(3600.5);  // an hour in the background
  device.Update();
  // The product is a whole number of frames, 158782050, so the cast drops nothing.
  EXPECT_EQ(device.framesAdvanced(), static_cast<int64_t>(3600.5 * kRate));
  EXPECT_NEAR(mixer.Position(looped), 0.5, 1.0 / kRate);  // 3600.5 mod 3
  EXPECT_FALSE(mixer.State(once).alive);
  EXPECT_FLOAT_EQ(device.lastPeak(), 0.5f);  // the part really mixed had the loop in it
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv runs, since the pointer from getenv may not stay valid
    // after the variable changes.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // A variable that was unset is removed again, not left as an empty string; the optional keeps
    // these two cases apart.
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
private:
  // Holds the pointer, not a copy, so the name must outlive this object. The string literals used
  // here do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SdlAudioDevice, OpensOnTheDummyDriverWithLatencyUnderFiftyMilliseconds) {
  // Declared first so that the driver is chosen before the device opens and the old value returns
  // after device and mixer are gone.
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  Mixer mixer(kRate, 4);
  auto device = OpenSdlAudioDevice(mixer);
  EXPECT_STREQ(device->name(), "sdl");
  // Two 512-frame buffers at 44.1 kHz.
  EXPECT_NEAR(device->latencySeconds(), 1024.0 / kRate, 1e-9);
  EXPECT_LT(device->latencySeconds(), 0.050);
  device.reset();  // closes and joins the audio thread
  EXPECT_THROW(OpenSdlAudioDevice(mixer, 1000), ArgumentError);
}

TEST(Audio, FallsBackToTheNullDeviceWhenNoOutputOpens) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  testing_support::LogCapture logs;
  {
    // The inner scope ends this service before the next one is built. While it lived, a second
    // Audio would be refused for that reason and the missing fallback would not be tested.
    Audio audio(AudioSettings{.device = AudioDeviceKind::Sdl});
    EXPECT_STREQ(audio.device().name(), "null");
    ASSERT_NE(audio.nullDevice(), nullptr);
    EXPECT_EQ(logs.Count(LogLevel::Warning, "null device"), 1);
  }
  EXPECT_THROW(Audio(AudioSettings{.device = AudioDeviceKind::Sdl, .fallbackToNull = false}), Error);
  EXPECT_EQ(Audio::Current(), nullptr);
}

TEST(Audio, InstallsItselfOnceAndStopsEverythingWhenDestroyed) {
  ManualClock clock;
  auto clip = Constant(100, kRate);
  {
    Audio audio(AudioSettings{.device = AudioDeviceKind::Null, .masterVolume = 0.5f, .clock = &clock});
    EXPECT_EQ(Audio::Current(), &audio);
    EXPECT_EQ(audio.masterVolume(), 0.5f);
    EXPECT_THROW(Audio(AudioSettings{.device = AudioDeviceKind::Null}), ArgumentError);
    // The refused instance must neither replace the first as current nor clear it on its way out.
    EXPECT_EQ(Audio::Current(), &audio);
    audio.mixer().Play(clip, {.volume = 1, .loop = true});
    clock.Advance(0.1);
    audio.Update();
    EXPECT_EQ(audio.nullDevice()->framesAdvanced(), kRate / 10);
  }
  EXPECT_EQ(Audio::Current(), nullptr);
  // The loop would not have ended by itself, so a count of one shows that the mixer let go of the
  // clip when the service was destroyed.
  EXPECT_EQ(clip.use_count(), 1);
}

}  // namespace
