/*
 * Tests how an AudioSource drives voices in the mixer while the engine runs: starting, looping,
 * pausing, seeking, one-shots, and the events that cut a sound off. The fixture steps a manual
 * clock and runs an engine frame, in which a hook updates the audio service, so playback moves by
 * one step a frame. Tests then read the source's own state, the mixer's count of live voices and
 * the null device's peak. Play produces no sound by itself: at least one frame must run before the
 * peak tells anything.
 */
#include <gtest/gtest.h>

#include <optional>

#include "audio_test_util.h"
#include "eng/audio/audio.h"
#include "eng/audio/audio_source.h"
#include "eng/audio/null_audio_device.h"
#include "eng/core/clock.h"
#include "eng/core/time.h"
#include "eng/scene/engine.h"
#include "eng/scene/game_object.h"
#include "support/light/log_capture.h"

using namespace eng;
using namespace audio_test;

namespace {

// At 44100 Hz this is exactly 1470 audio frames, so a clip of half a second takes 15 steps with no
// rounding.
constexpr double kStep = 1.0 / 30.0;

// An engine on a manual clock with the audio service on the null device,
// updated in the frame's first phase as the app does it.
class AudioSourceTest : public ::testing::Test {
protected:
  ManualClock clock{kStep};
  testing_support::LogCapture logs;
  // Optional so that a test can end the service and start another while the engine and its hook
  // live on. It points at the clock, which is declared above it and so outlives it.
  std::optional<Audio> audio{std::in_place, AudioSettings{.device = AudioDeviceKind::Null, .clock = &clock}};
  Engine engine{clock};

  AudioSourceTest() {
    // The hook stays registered after a test resets the service, so it has to check for an empty
    // optional on each frame.
    engine.AddHook(Phase::Pump, 0, "audio", [this] {
      if (audio) audio->Update();
    });
  }
  // The time scale is global. Resetting it here keeps a test that pauses the game from affecting
  // later ones, even if it fails halfway.
  ~AudioSourceTest() override { Time::setTimeScale(1); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The clock moves first, so the audio update inside this same frame already sees the new
      // time.
      clock.Step();
      engine.RunFrame();
    }
  }
  // The default name matters: the test on inactive sources looks for it in the warning. The
  // returned pointer does not own the component.
  AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, const char* name = "speaker") {
    auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
    source->set_clip(std::move(clip));
    return source;
  }
  // Needs a live service, so it must not be called after a test has reset audio.
  float Peak() { return audio->nullDevice()->lastPeak(); }
};

TEST_F(AudioSourceTest, NonLoopingSourceStopsOnceItsLengthHasPassed) {
  AudioSource* source = MakeSource(Constant(8000, kAudioSampleRate / 2));  // 0.5 s
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  int playingFrames = 0;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    if (source->isPlaying()) ++playingFrames;
  }
  EXPECT_EQ(playingFrames, 14);  // the 15th frame reaches 0.5 s
  // Running to the end rewinds the source and frees its voice, just as Stop would; the clip's
  // length is not left as the time.
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
  EXPECT_EQ(audio->mixer().liveVoices(), 0);
}

TEST_F(AudioSourceTest, LoopingSourceKeepsPlayingAndTimeWraps) {
  AudioSource* source = MakeSource(Constant(8000, kAudioSampleRate / 2));
  source->set_loop(true);
  source->Play();
  Frames(20);  // 0.666 s
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 20 * kStep - 0.5, 1e-4);
  // Turning the loop off while it plays lets it finish its current pass,
  // which ends at 1 s (frame 30).
  source->set_loop(false);
  // These bring the total to 29 frames, or 0.967 s, still inside the second pass. The next frame
  // reaches 1 s.
  Frames(9);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseFreezesTimeAndUnPauseContinues) {
  AudioSource* source = MakeSource(Constant(8000, kAudioSampleRate));
  source->Play();
  Frames(6);
  const float held = source->time();
  EXPECT_NEAR(held, 0.2, 1e-4);
  source->Pause();
  // Thirty frames are a full second, the whole length of the clip, so a pause that let time run on
  // would end the sound here.
  Frames(30);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  // Compared exactly, without a tolerance: a paused voice must not move at all.
  EXPECT_EQ(source->time(), held);
  EXPECT_EQ(Peak(), 0.0f);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  Frames(3);
  EXPECT_NEAR(source->time(), 0.3, 1e-4);
  EXPECT_GT(Peak(), 0.0f);
}

TEST_F(AudioSourceTest, TimeSetBeforePlayIsTheStartPositionAndStopResetsIt) {
  AudioSource* source = MakeSource(Constant(8000, kAudioSampleRate));  // 1 s
  // No voice exists yet, so the source has to remember this position itself and report it until
  // Play uses it.
  source->set_time(0.75f);
  EXPECT_FLOAT_EQ(source->time(), 0.75f);
  source->Play();
  Frames(3);
  EXPECT_NEAR(source->time(), 0.85, 1e-4);
  Frames(5);  // 0.75 + 8/30 > 1 s
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.0f);

  source->Play();  // the start position was used up: from the top
  Frames(3);
  EXPECT_NEAR(source->time(), 0.1, 1e-4);
  source->set_time(0.5f);  // seeks while playing
  EXPECT_NEAR(source->time(), 0.5, 1e-4);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
  source->set_time(5.0f);
  EXPECT_FLOAT_EQ(source->time(), 1.0f);  // clamped into the clip
}

TEST_F(AudioSourceTest, VolumeAndMuteApplyWhilePlaying) {
  AudioSource* source = MakeSource(Constant(16384, kAudioSampleRate));  // half scale
  source->set_loop(true);
  source->set_volume(0.5f);
  source->Play();
  Frames(1);
  // Half-scale samples at half volume: 0.5 * 0.5 = 0.25. The master volume below halves that again
  // to 0.125.
  EXPECT_FLOAT_EQ(Peak(), 0.25f);
  source->set_mute(true);
  Frames(3);
  EXPECT_EQ(Peak(), 0.0f);
  EXPECT_TRUE(source->isPlaying());  // muted, not stopped
  // One audible frame and three muted ones: time goes on while the source is muted.
  EXPECT_NEAR(source->time(), 4 * kStep, 1e-4);
  source->set_mute(false);
  Frames(1);
  EXPECT_FLOAT_EQ(Peak(), 0.25f);
  audio->set_masterVolume(0.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(Peak(), 0.125f);
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingTheObjectStopsItsSound) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*act)(GameObject&, AudioSource&);
  };
  const Case cases[] = {
      {"deactivate object", [](GameObject& go, AudioSource&) { go.SetActive(false); }},
      {"deactivate parent",
       [](GameObject& go, AudioSource&) { go.transform().parent()->gameObject().SetActive(false); }},
      {"disable source", [](GameObject&, AudioSource& s) { s.set_enabled(false); }},
      {"destroy object", [](GameObject& go, AudioSource&) { Destroy(&go); }},
      {"destroy parent", [](GameObject& go, AudioSource&) { Destroy(&go.transform().parent()->gameObject()); }},
      {"destroy source", [](GameObject&, AudioSource& s) { Destroy(&s); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* parent = GameObject::Create("parent");
    // Some cases destroy the parent themselves. The handle can still be passed to Destroy at the
    // end of the loop, where the raw pointer would dangle.
    Handle<GameObject> parentHandle(parent);
    GameObject* child = GameObject::Create("child", &parent->transform());
    auto* source = child->AddComponent<AudioSource>();
    source->set_clip(Constant(8000, kAudioSampleRate));
    source->set_loop(true);
    source->Play();
    source->PlayOneShot(Constant(8000, kAudioSampleRate));
    Frames(1);
    // One voice for the looping clip and one for the one-shot. Both must be gone after the action,
    // although the loop would not end by itself.
    ASSERT_EQ(audio->mixer().liveVoices(), 2);
    c.act(*child, *source);
    Frames(1);  // destruction takes effect at the end of the frame
    EXPECT_EQ(audio->mixer().liveVoices(), 0);
    // The frame before this mixed its sound in the Pump phase, before destruction took effect, so
    // its peak may still be above zero. A further frame is needed to see silence.
    Frames(1);
    EXPECT_EQ(Peak(), 0.0f);
    // Removes what the milder cases left alive, so the next row starts again from zero voices.
    Destroy(parentHandle);
    Frames(1);
  }
}

TEST_F(AudioSourceTest, ReactivatingDoesNotResumeAndPlayNeedsAnActiveSource) {
  AudioSource* source = MakeSource(Constant(8000, kAudioSampleRate));
  source->Play();
  source->gameObject().SetActive(false);
  source->gameObject().SetActive(true);
  EXPECT_FALSE(source->isPlaying());

  source->set_enabled(false);
  // Drops earlier messages, so the count below covers just this one call to Play.
  logs.Clear();
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(logs.Count(LogLevel::Warning, "\"speaker\""), 1);
}

TEST_F(AudioSourceTest, PlayRestartsAndChangingTheClipStops) {
  AudioSource* source = MakeSource(Constant(8000, kAudioSampleRate));
  source->Play();
  Frames(6);
  source->Play();
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
  EXPECT_EQ(audio->mixer().liveVoices(), 1);  // restarted, not doubled
  source->set_clip(Constant(8000, kAudioSampleRate));
  EXPECT_FALSE(source->isPlaying());
  source->set_clip(nullptr);
  source->Play();
  EXPECT_FALSE(source->isPlaying());  // no clip plays nothing
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipAndFollowTheSource) {
  AudioSource* source = MakeSource(nullptr);
  source->set_volume(0.5f);
  source->PlayOneShot(Constant(16384, kAudioSampleRate / 10), 0.5f);  // 0.1 s
  source->PlayOneShot(Constant(16384, kAudioSampleRate / 10), 0.5f);
  // The source has no clip at all, so isPlaying must count one-shots too.
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FLOAT_EQ(Peak(), 0.25f);  // two of 0.5 * 0.5 * 0.5
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // Five frames are longer than the 0.1 s sounds, which would have ended by now if pausing did not
  // hold one-shots as well.
  Frames(5);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);  // three frames of playing are exactly 0.1 s
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, SoundRunsInRealTimeWhenTheGameIsPaused) {
  AudioSource* source = MakeSource(Constant(8000, kAudioSampleRate / 2));
  source->Play();
  Time::setTimeScale(0);
  // Fifteen frames are the full 0.5 s of the clip. It ends on time although game time stands
  // still, as the device follows the clock and not the time scale.
  Frames(15);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, TemplateCopiesSettingsButNotPlayback) {
  AudioSource* original = MakeSource(Constant(8000, kAudioSampleRate));
  original->set_volume(0.3f);
  original->set_loop(true);
  original->set_mute(true);
  original->Play();
  auto* copy = GameObject::Create("copy")->AddComponent<AudioSource>();
  // The original is playing at this point, so this shows that its voice is not carried over with
  // the settings.
  copy->CopySettingsFrom(*original);
  EXPECT_EQ(copy->clip(), original->clip());
  EXPECT_FLOAT_EQ(copy->volume(), 0.3f);
  EXPECT_TRUE(copy->loop());
  EXPECT_TRUE(copy->mute());
  EXPECT_FALSE(copy->isPlaying());
}

TEST_F(AudioSourceTest, WithoutAServicePlayWarnsOnceAndNothingPlays) {
  AudioSource* source = MakeSource(Constant(8000, kAudioSampleRate));
  source->Play();
  ASSERT_TRUE(source->isPlaying());
  audio.reset();
  EXPECT_FALSE(source->isPlaying());  // its voice went with the old mixer
  logs.Clear();
  source->Play();
  source->Play();
  source->PlayOneShot(Constant(8000, 100));
  EXPECT_FALSE(source->isPlaying());
  // Three calls without a service give one warning between them, so a game without audio does not
  // flood its log.
  EXPECT_EQ(logs.Count(LogLevel::Warning, "no Audio service"), 1);
  // These must do nothing harmful without a mixer to talk to; the time reads as zero afterwards.
  source->Pause();
  source->Stop();
  source->set_volume(0.2f);
  EXPECT_FLOAT_EQ(source->time(), 0.0f);

  // A new service: the old voice id is not taken for one of its voices.
  audio.emplace(AudioSettings{.device = AudioDeviceKind::Null, .clock = &clock});
  AudioSource* other = MakeSource(Constant(8000, kAudioSampleRate), "other");
  // Plays first so that the new mixer has a live voice that the stale id in the first source could
  // be mistaken for.
  other->Play();
  EXPECT_TRUE(other->isPlaying());
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
