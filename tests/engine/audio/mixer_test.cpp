/*
 * Drives eng::Mixer without a sound device: a test plays small synthetic clips, calls Mix for a
 * chosen number of frames and compares the interleaved left/right floats with values worked out by
 * hand. Clips are mostly ramps or constants, so a sample shows which frame it came from or how
 * many voices were added. Samples scale by 1/32768, which makes 16384 come out as 0.5. Voices move
 * on only when Mix or Skip runs, so the order of Play, Mix and control calls decides each expected
 * value. One test mixes on a second thread, and another checks against a plain reference mixer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "audio_test_util.h"
#include "eng/audio/mixer.h"
#include "eng/core/error.h"
#include "support/light/log_capture.h"

using namespace eng;
using namespace audio_test;

namespace {

constexpr int kRate = kAudioSampleRate;
// Start, seek and reported positions are in seconds; multiplying by this length of one frame lets
// the tests name an exact frame, so 2 * kFrame means frame 2.
constexpr double kFrame = 1.0 / kRate;

// Mixes `frames` frames and returns the left channel (after checking that
// right equals left, which holds for every mono clip).
std::vector<float> MixMono(Mixer& mixer, int frames) {
  // 99 lies outside the output range, so a sample that Mix skipped, or added to instead of
  // overwriting, cannot pass for silence or a correct value.
  std::vector<float> out(2 * static_cast<size_t>(frames), 99.0f);
  mixer.Mix(out.data(), frames);
  std::vector<float> left;
  for (int i = 0; i < frames; ++i) {
    EXPECT_EQ(out[2 * i], out[2 * i + 1]) << "frame " << i;
    left.push_back(out[2 * i]);
  }
  return left;
}

TEST(Mixer, OutputIsSampleTimesVolumeTimesMasterFromTheStartPosition) {
  Mixer mixer(kRate, 8);
  mixer.set_masterVolume(0.5f);
  // Frame i of the ramp holds (i + 1) * 1024; at volume 0.5 and master 0.5
  // each frame comes out as (i + 1) / 128.
  VoiceId id = mixer.Play(Ramp(8, 1024), {.volume = 0.5f, .loop = false, .startSeconds = 2 * kFrame});
  ASSERT_TRUE(id.valid());
  // Starting at frame 2 leaves six of the eight frames, so the ten-frame mix also covers the end:
  // the last four frames must be silence, and the voice must be gone by the time Mix returns.
  EXPECT_EQ(MixMono(mixer, 10),
            (std::vector<float>{3 / 128.f, 4 / 128.f, 5 / 128.f, 6 / 128.f, 7 / 128.f, 8 / 128.f, 0, 0, 0, 0}));
  EXPECT_FALSE(mixer.IsPlaying(id));
  EXPECT_FALSE(mixer.State(id).alive);
  EXPECT_EQ(mixer.liveVoices(), 0);
}

TEST(Mixer, StereoClipsKeepTheirChannels) {
  Mixer mixer(kRate, 4);
  // Two stereo frames, (8192, -16384) and (4096, 0), become (0.25, -0.5) and (0.125, 0). The third
  // frame mixed is past the end and stays silent.
  mixer.Play(AudioClip::FromSamples("lr", 2, kRate, {8192, -16384, 4096, 0}));
  std::vector<float> out(6, 99.0f);
  mixer.Mix(out.data(), 3);
  EXPECT_EQ(out, (std::vector<float>{0.25f, -0.5f, 0.125f, 0.0f, 0.0f, 0.0f}));
}

TEST(Mixer, LoopingVoiceWrapsAndKeepsPlaying) {
  Mixer mixer(kRate, 4);
  VoiceId id = mixer.Play(Ramp(4, 4096), {.volume = 1, .loop = true, .startSeconds = kFrame});
  // The ramp holds 0.125, 0.25, 0.375 and 0.5. Starting at frame 1 gives 0.25 first, and 0.125
  // appears only after a wrap, with no gap between passes.
  EXPECT_EQ(MixMono(mixer, 10),
            (std::vector<float>{0.25f, 0.375f, 0.5f, 0.125f, 0.25f, 0.375f, 0.5f, 0.125f, 0.25f, 0.375f}));
  EXPECT_TRUE(mixer.IsPlaying(id));
  EXPECT_NEAR(mixer.Position(id), 3 * kFrame, 1e-12);  // (1 + 10) mod 4
  // Switching the loop off lets it run to the end and stop there.
  mixer.SetLoop(id, false);
  // The voice stands at frame 3, the last one, so one sample of 0.5 remains before silence.
  EXPECT_EQ(MixMono(mixer, 3), (std::vector<float>{0.5f, 0.0f, 0.0f}));
  EXPECT_FALSE(mixer.IsPlaying(id));
}

TEST(Mixer, PauseHoldsThePositionAndResumeContinuesFromIt) {
  Mixer mixer(kRate, 4);
  VoiceId id = mixer.Play(Ramp(6, 4096));
  EXPECT_EQ(MixMono(mixer, 2), (std::vector<float>{0.125f, 0.25f}));
  mixer.SetPaused(id, true);
  EXPECT_EQ(MixMono(mixer, 3), (std::vector<float>(3, 0.0f)));
  VoiceState held = mixer.State(id);
  EXPECT_TRUE(held.alive);
  EXPECT_TRUE(held.paused);
  // A paused voice is alive but not playing, so IsPlaying alone cannot tell a paused voice from an
  // ended one; State can.
  EXPECT_FALSE(mixer.IsPlaying(id));
  EXPECT_NEAR(held.position, 2 * kFrame, 1e-12);
  mixer.SetPaused(id, false);
  EXPECT_EQ(MixMono(mixer, 2), (std::vector<float>{0.375f, 0.5f}));
}

TEST(Mixer, ManyLoudVoicesSaturateWithTheRightSign) {
  constexpr int16_t kLoud = 29491;  // 0.9 of full scale
  const float loud = kLoud / 32768.0f;
  struct Case {
    int positive, negative;
    float expected;
  };
  // The clamp has to come after the whole sum. With 20 positive and 21 negative voices the sum is
  // -0.9, but clamping after each addition would sit at 1.0 after the positives and finish at
  // -1.0. Likewise 3 against 1 sums to 1.8 and clamps to 1.0, where clamping at each step would
  // end at 0.1.
  for (Case c : {Case{40, 0, 1.0f}, Case{0, 40, -1.0f}, Case{20, 21, -loud}, Case{31, 30, loud}, Case{3, 1, 1.0f}}) {
    Mixer mixer(kRate, 64);
    for (int i = 0; i < c.positive; ++i) mixer.Play(Constant(kLoud, 16));
    for (int i = 0; i < c.negative; ++i) mixer.Play(Constant(-kLoud, 16));
    for (float s : MixMono(mixer, 16)) ASSERT_FLOAT_EQ(s, c.expected) << c.positive << "+ " << c.negative << "-";
  }
}

TEST(Mixer, VolumesAreClampedIntoZeroToOne) {
  Mixer mixer(kRate, 4);
  mixer.set_masterVolume(3.0f);
  EXPECT_EQ(mixer.masterVolume(), 1.0f);
  VoiceId id = mixer.Play(Constant(16384, 8), {.volume = 7.0f});
  EXPECT_EQ(MixMono(mixer, 1), (std::vector<float>{0.5f}));
  // NaN fails every ordered comparison, so a plain min/max clamp could let it through to the
  // output; it has to count as volume 0.
  mixer.SetVolume(id, std::nanf(""));
  EXPECT_EQ(MixMono(mixer, 1), (std::vector<float>{0.0f}));
  mixer.SetVolume(id, -2.0f);
  EXPECT_EQ(MixMono(mixer, 1), (std::vector<float>{0.0f}));
  mixer.SetVolume(id, 0.25f);
  EXPECT_EQ(MixMono(mixer, 1), (std::vector<float>{0.125f}));
  EXPECT_TRUE(mixer.IsPlaying(id));  // silent voices still run
}

// Skip must leave a voice in the state that mixing the same number of frames would, without
// producing samples. With the 300-frame clip, 12345 looped frames end at frame 45, and 777 from
// frame 50 end at frame 227.
TEST(Mixer, SkipMovesVoicesExactlyAsMixingWould) {
  struct Case {
    const char* what;
    VoiceSettings settings;
    int frames;
  };
  const std::vector<Case> cases = {
      {"plain", {}, 100},
      {"runs off the end", {}, 1000},
      {"looping, many wraps", {.volume = 1, .loop = true, .startSeconds = 0}, 12345},
      {"looping from an offset", {.volume = 1, .loop = true, .startSeconds = 50 * kFrame}, 777},
      {"paused", {.volume = 1, .loop = false, .startSeconds = 0, .paused = true}, 500},
  };
  auto clip = Ramp(300, 3);
  for (const Case& c : cases) {
    Mixer mixed(kRate, 2), skipped(kRate, 2);
    VoiceId a = mixed.Play(clip, c.settings), b = skipped.Play(clip, c.settings);
    std::vector<float> buffer(2 * 64);
    // The buffer holds 64 stereo frames, so the span is mixed in pieces with a shorter last one:
    // 100 frames go as 64 and 36.
    for (int left = c.frames; left > 0; left -= 64) mixed.Mix(buffer.data(), std::min(left, 64));
    skipped.Skip(c.frames);
    VoiceState sa = mixed.State(a), sb = skipped.State(b);
    EXPECT_EQ(sa.alive, sb.alive) << c.what;
    EXPECT_EQ(sa.paused, sb.paused) << c.what;
    // Compared without a tolerance: both paths have to land on the same frame, and a drift of even
    // one frame would fail here.
    EXPECT_EQ(sa.position, sb.position) << c.what;
    EXPECT_EQ(mixed.framesMixed(), skipped.framesMixed()) << c.what;
  }
}

TEST(Mixer, SeekMovesALiveVoiceAndSeekingToTheEndEndsIt) {
  Mixer mixer(kRate, 4);
  VoiceId id = mixer.Play(Ramp(6, 4096));
  mixer.Seek(id, 3 * kFrame);
  EXPECT_EQ(MixMono(mixer, 1), (std::vector<float>{0.5f}));
  // A negative target is held at the start, so the next sample is the first frame's 0.125.
  mixer.Seek(id, -5.0);
  EXPECT_EQ(MixMono(mixer, 1), (std::vector<float>{0.125f}));
  // Seeking past the end finishes a voice that does not loop at once; no Mix call is needed before
  // State reports it dead.
  mixer.Seek(id, 99.0);
  EXPECT_FALSE(mixer.State(id).alive);

  VoiceId looping = mixer.Play(Ramp(6, 4096), {.volume = 1, .loop = true});
  mixer.Seek(looping, 99.0);  // the end of a loop is its start
  EXPECT_TRUE(mixer.IsPlaying(looping));
  EXPECT_EQ(MixMono(mixer, 1), (std::vector<float>{0.125f}));
}

TEST(Mixer, StartPositionsOutsideTheClip) {
  Mixer mixer(kRate, 4);
  EXPECT_FALSE(mixer.State(mixer.Play(Ramp(4, 1), {.volume = 1, .loop = false, .startSeconds = 1.0})).alive);
  // Looping cannot keep an empty clip alive, as there is no frame to wrap to.
  EXPECT_FALSE(mixer.State(mixer.Play(AudioClip::FromSamples("empty", 1, kRate, {}), {.loop = true})).alive);
  VoiceId negative = mixer.Play(Ramp(4, 4096), {.volume = 1, .loop = false, .startSeconds = -3.0});
  EXPECT_EQ(mixer.Position(negative), 0.0);
  EXPECT_EQ(MixMono(mixer, 1), (std::vector<float>{0.125f}));
}

TEST(Mixer, RefusesWhatItCannotPlayWithAWarning) {
  testing_support::LogCapture logs;
  Mixer mixer(kRate, 2);
  EXPECT_FALSE(mixer.Play(nullptr).valid());
  // The clip's rate differs from the mixer's, and such a clip is refused with a warning that names
  // its rate rather than played at the wrong speed.
  EXPECT_FALSE(mixer.Play(Constant(1, 10, 22050)).valid());
  EXPECT_TRUE(logs.Contains("22050 Hz"));
  VoiceId a = mixer.Play(Constant(1, 1000));
  VoiceId b = mixer.Play(Constant(1, 4));
  logs.Clear();
  // Both slots are taken by a and b, so a third Play is refused; it does not push out a running
  // voice. The log was cleared just before, so the count covers this refusal alone.
  EXPECT_FALSE(mixer.Play(Constant(1, 4)).valid());
  EXPECT_EQ(logs.Count(LogLevel::Warning, "busy"), 1);
  EXPECT_THROW(Mixer(kRate, 0), ArgumentError);
  EXPECT_THROW(Mixer(10, 4), ArgumentError);

  // Once b has ended its slot is reused; b's old id must not reach the new voice.
  MixMono(mixer, 4);
  // Mixing four frames used up b's whole clip while a still has 996 left, so b's slot is the one
  // free. It can be taken again even though ReleaseFinished has not been called.
  VoiceId c = mixer.Play(Constant(1, 1000));
  ASSERT_TRUE(c.valid());
  EXPECT_EQ(c.slot, b.slot);
  EXPECT_FALSE(mixer.IsPlaying(b));
  // Calls with a stale id do nothing. If ids were matched by slot alone, these two lines would
  // stop or pause c.
  mixer.Stop(b);
  mixer.SetPaused(b, true);
  EXPECT_TRUE(mixer.IsPlaying(c));
  EXPECT_TRUE(mixer.IsPlaying(a));
}

TEST(Mixer, StopSilencesAtOnceAndEndedVoicesLetGoOfTheirClips) {
  Mixer mixer(kRate, 4);
  auto longClip = Constant(16384, 1000);
  auto shortClip = Constant(16384, 2);
  VoiceId id = mixer.Play(longClip);
  mixer.Play(shortClip);
  EXPECT_EQ(MixMono(mixer, 1), (std::vector<float>{1.0f}));
  mixer.Stop(id);
  EXPECT_FALSE(mixer.State(id).alive);
  // A count of 1 means the test's own pointer is the last one left.
  EXPECT_EQ(longClip.use_count(), 1);  // stopping dropped the mixer's reference
  // The short clip has played one of its two frames, so 0.5 comes once more and then silence; the
  // stopped clip adds nothing.
  EXPECT_EQ(MixMono(mixer, 3), (std::vector<float>{0.5f, 0.0f, 0.0f}));
  // The audio thread never drops the last reference; the main thread does.
  EXPECT_EQ(shortClip.use_count(), 2);
  mixer.ReleaseFinished();
  EXPECT_EQ(shortClip.use_count(), 1);

  mixer.Play(longClip);
  mixer.Play(longClip);
  mixer.StopAll();
  EXPECT_EQ(mixer.liveVoices(), 0);
  EXPECT_EQ(longClip.use_count(), 1);
}

// The device mixes on its own thread while the main thread starts and stops
// sounds. Each clip here is freed by Stop, so a mix that read a voice
// outside the lock would read freed memory (which the sanitizer build catches).
TEST(Mixer, MixingOnAnotherThreadWhileTheMainThreadStartsAndStops) {
  testing_support::LogCapture logs;  // "voices busy" warnings are expected here
  Mixer mixer(kRate, 16);
  std::atomic<bool> done{false};
  std::atomic<bool> outOfRange{false};
  std::thread audioThread([&] {
    std::vector<float> out(2 * 256);
    while (!done) {
      mixer.Mix(out.data(), 256);
      // Written as a negated range check so that NaN, for which both comparisons are false, counts
      // as out of range too. The result goes into a flag that is checked after the join.
      for (float s : out)
        if (!(s >= -1.0f && s <= 1.0f)) outOfRange = true;
    }
  });
  for (int i = 0; i < 2000; ++i) {
    VoiceId id = mixer.Play(Constant(static_cast<int16_t>(i % 2 ? 30000 : -30000), 300 + i % 700),
                            {.volume = 1, .loop = i % 3 == 0});
    // Nothing stops these short voices; they end only as the other thread mixes them. They can
    // fill the 16 slots, in which case Play returns an invalid id, and State and Stop must cope
    // with that as well.
    mixer.Play(Constant(20000, 50));
    VoiceState s = mixer.State(id);
    EXPECT_GE(s.position, 0.0);
    mixer.Stop(id);
    EXPECT_FALSE(mixer.State(id).alive);
    mixer.ReleaseFinished();
  }
  // Has to be set before the join, because the audio thread loops until it sees the flag.
  done = true;
  audioThread.join();
  EXPECT_FALSE(outOfRange);
}

// Long clips of odd lengths, mono and stereo, looping and not, mixed in
// blocks of odd sizes: every sample must come out exactly as the plain sum
// of sample x volume x master in voice order, then clamped. The mixer works
// in blocks of frames with a remainder, so wraps, ends and block edges fall
// everywhere here.
TEST(Mixer, LongMixesMatchThePlainSumBitForBit) {
  // Reference model of one voice. The position counts frames, not samples, so a stereo voice reads
  // at position * 2; it stays below frames because it wraps to 0 on reaching the end.
  struct Voice {
    int channels, frames;
    float volume;
    bool loop;
    std::vector<int16_t> samples;
    int64_t position = 0;
    bool ended = false;
  };
  std::vector<Voice> voices;
  for (int v = 0; v < 9; ++v) {
    // Voices 1, 4 and 7 are stereo, and lengths run from 61 to 837 frames. Voice 4 alone does not
    // loop: its 449 frames run out 387 frames into the 512-frame block, since 62 frames came
    // before it.
    Voice voice{v % 3 == 1 ? 2 : 1, 61 + 97 * v, 0.15f + 0.1f * static_cast<float>(v), v != 4, {}};
    voice.samples.resize(static_cast<size_t>(voice.channels * voice.frames));
    for (size_t i = 0; i < voice.samples.size(); ++i)
      voice.samples[i] = static_cast<int16_t>(30000 * std::sin(0.37 * static_cast<double>(i) + v));
    voices.push_back(std::move(voice));
  }
  const float master = 0.8f;
  Mixer mixer(kRate, 16);
  mixer.set_masterVolume(master);
  for (const Voice& v : voices)
    ASSERT_TRUE(
        mixer.Play(AudioClip::FromSamples("v", v.channels, kRate, v.samples), {.volume = v.volume, .loop = v.loop})
            .valid());

  int mixed = 0;
  bool anySaturated = false;
  for (int block : {1, 7, 8, 9, 37, 512, 15, 1024, 3}) {
    std::vector<float> expected(2 * static_cast<size_t>(block), 0.0f);
    for (Voice& v : voices) {
      // Float arithmetic depends on grouping, so an exact match needs the factors combined into
      // one scale first and the voices added in the order they were played. Reordering either here
      // or in the mixer can change the last bit.
      const float scale = v.volume * master * (1.0f / 32768.0f);
      for (int i = 0; i < block && !v.ended; ++i) {
        const int16_t* s = &v.samples[static_cast<size_t>(v.position * v.channels)];
        const float l = s[0] * scale, r = v.channels == 2 ? s[1] * scale : l;
        expected[2 * static_cast<size_t>(i)] += l;
        expected[2 * static_cast<size_t>(i) + 1] += r;
        if (++v.position == v.frames) {
          v.position = 0;
          v.ended = !v.loop;
        }
      }
    }
    bool saturated = false;
    for (float& x : expected) {
      saturated |= std::fabs(x) > 1.0f;
      x = std::clamp(x, -1.0f, 1.0f);
    }
    std::vector<float> out(2 * static_cast<size_t>(block), 99.0f);
    mixer.Mix(out.data(), block);
    for (int i = 0; i < 2 * block; ++i)
      ASSERT_EQ(out[static_cast<size_t>(i)], expected[static_cast<size_t>(i)])
          << "sample " << i << " of a " << block << "-frame block after " << mixed << " frames";
    anySaturated |= saturated;
    mixed += block;
  }
  // Guards the test itself: were no sum to pass 1.0, the clamp would go unexercised and the
  // comparison would prove less.
  EXPECT_TRUE(anySaturated) << "the voices are loud enough to clip somewhere";
  EXPECT_EQ(mixer.liveVoices(), 8) << "the one non-looping voice has ended";
}

}  // namespace
