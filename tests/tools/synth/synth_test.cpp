/*
 * Tests a small synthesiser from recipe text to sound file. Recipe text is parsed and rendered to
 * float samples, which are then measured directly or sent through the WAV encoder and decoder.
 * Other cases feed in faulty recipes and damaged WAV bytes and check how they are refused. The
 * last test leaves the synthesiser aside and measures the baked Ogg files, so it needs the
 * NAUTILO_ASSETS variable to point at a finished bake.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "eng/audio/audio_clip.h"
#include "recipe.h"
#include "render.h"
#include "wav.h"

using namespace nautilo::synth;
namespace fs = std::filesystem;

namespace {

// The second argument is the name the parser puts in its error messages, not a file to open.
std::vector<float> RenderText(const std::string& text) { return Render(ParseRecipe(text, "test.recipe")); }

// Largest jump between neighbouring samples in the half-open range from..to, used as a measure of
// how steep a click would have to be to stand out. Samples 0, 0.3, 0.1 give 0.3. Starting at from
// + 1 keeps both neighbours inside the range, and a range of fewer than two samples gives 0. The
// caller must keep to within the vector's size.
float MaxStep(const std::vector<float>& s, size_t from, size_t to) {
  float m = 0;
  for (size_t i = from + 1; i < to; ++i) m = std::max(m, std::abs(s[i] - s[i - 1]));
  return m;
}

// A decoded clip's samples as -1..1 floats, like the synthesiser's own.
std::vector<float> Floats(const eng::AudioClip& clip) {
  std::vector<float> out;
  out.reserve(clip.data().size());
  // Dividing by 32768 maps the lowest 16-bit value to exactly -1 and keeps the highest, 32767,
  // just below 1.
  for (int16_t v : clip.data()) out.push_back(static_cast<float>(v) / 32768.0f);
  return out;
}

// Reads four bytes with the lowest first, as WAV stores them: 44 AC 00 00 in hex is 44100. The top
// byte is cast before its shift because a value of 128 or more would overflow a signed int. At
// least four bytes must remain from the given position.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// The square layer is over after 0.3 s plus its 0.1 s release, so the 0.5 s total comes from the
// length key. A test below replaces the text "seed = 3", which must therefore stay spelled exactly
// so.
const char* kBeep = R"(
[sound]
length = 0.5
peak = -1
seed = 3
[layer]
wave = square
freq = 440 > 880
env = 0.01 0.05 0.7 0.1
dur = 0.3
[layer]
wave = noise
lowpass = 3000
dur = 0.1
gain = 0.5
)";

TEST(SynthRender, EffectHasItsLengthAndPeakAndAValidWavHeader) {
  auto s = RenderText(kBeep);
  ASSERT_EQ(s.size(), static_cast<size_t>(0.5 * kSampleRate));
  EXPECT_NEAR(PeakDb(s), -1.0, 0.01);

  auto bytes = EncodeWav16(s, kSampleRate);
  // The header takes 44 bytes and each mono sample two, so 22050 samples give 44144 bytes. The
  // RIFF size leaves out the first 8 bytes, giving 44136, and the data size counts only the
  // samples, giving 44100.
  ASSERT_EQ(bytes.size(), 44 + s.size() * 2);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(U32(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(bytes[20] | (bytes[21] << 8), 1);  // PCM
  EXPECT_EQ(bytes[22] | (bytes[23] << 8), 1);  // mono
  EXPECT_EQ(U32(bytes, 24), 44100u);
  EXPECT_EQ(bytes[34] | (bytes[35] << 8), 16);
  EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
  EXPECT_EQ(U32(bytes, 40), s.size() * 2);

  WavData back = DecodeWav(bytes);
  EXPECT_EQ(back.sampleRate, kSampleRate);
  ASSERT_EQ(back.samples.size(), s.size());
  EXPECT_LT(PeakDb(back.samples), 0.0);
  EXPECT_NEAR(back.Seconds(), 0.5, 1e-6);
  // Looks at every 997th sample, 23 in all, and allows two 16-bit steps of difference for the
  // rounding on the way out and back.
  for (size_t i = 0; i < s.size(); i += 997) EXPECT_NEAR(back.samples[i], s[i], 2.0 / 32767);
}

// Compares the floats exactly: a render must depend on nothing but the recipe. The changed seed
// shows that the noise layer really uses it.
TEST(SynthRender, SameRecipeSameSamplesAndTheSeedChangesTheNoise) {
  EXPECT_EQ(RenderText(kBeep), RenderText(kBeep));
  std::string other = kBeep;
  other.replace(other.find("seed = 3"), 8, "seed = 4");
  EXPECT_NE(RenderText(kBeep), RenderText(other));
}

TEST(SynthRender, EffectWithoutLengthLastsUntilItsLastReleaseAndEndsSilent) {
  auto s = RenderText("[sound]\n[layer]\nwave = sine\nfreq = 300\nstart = 0.2\ndur = 0.1\nenv = 0.01 0.01 0.5 0.2\n");
  // The layer starts at 0.2 s, is held for 0.1 s and takes 0.2 s to release, which makes 0.5 s.
  EXPECT_NEAR(static_cast<double>(s.size()) / kSampleRate, 0.5, 0.001);
  EXPECT_LT(std::abs(s.back()), 1e-3f);
  EXPECT_EQ(s[100], 0.0f);  // nothing before the layer's start
}

// A held chord runs across the end of a looping piece and nothing starts at
// the head: the wrapped tail must carry on into the first samples.
const char* kLoop = R"(
[music]
tempo = 120
steps = 2
seed = 1
[instrument pad]
wave = triangle
env = 0.05 0.1 0.8 0.6
echo = 0.25 0.4
[pattern a]
pad = . . . . . . C4+E4 -
[song]
order = a a
)";

// The chord fills the last two steps of the pattern, so its 0.6 s release and its echo run past
// the end of the piece. The first six steps are rests, so any sound in the very first samples can
// only be the wrapped tail.
TEST(SynthRender, LoopWrapsTheTailSoTheSeamIsContinuous) {
  auto s = RenderText(kLoop);
  ASSERT_EQ(s.size(), static_cast<size_t>(16 * 0.25 * kSampleRate));  // two patterns of 8 steps, 0.25 s each
  // Taken from the second half, away from the head, as the scale for an ordinary step in this
  // piece. The seam may be at most half as steep again, plus a tiny margin.
  const float typical = MaxStep(s, s.size() / 2, s.size());
  EXPECT_GT(std::abs(s[0]) + std::abs(s[1]) + std::abs(s[2]), 0.0f) << "the tail did not wrap into the head";
  EXPECT_LE(std::abs(s.front() - s.back()), 1.5f * typical + 1e-4f);

  // Turns looping off by overwriting the seed line. Losing the seed doesn't matter here, as the
  // piece has no noise.
  std::string once = kLoop;
  once.replace(once.find("seed = 1"), 8, "loop = false");
  auto t = RenderText(once);
  EXPECT_GT(t.size(), s.size()) << "a one-shot keeps its tail after the last step";
  EXPECT_EQ(t[0], 0.0f);
}

// Every semitone is a factor of 2^(1/12) from A4. C4 lies nine below, so 440 * 2^(-9/12) = 261.63.
// The octave is a single required digit, which is why both "C" and "C10" are refused.
TEST(SynthRender, NoteNamesMapToEqualTemperament) {
  EXPECT_NEAR(NoteFrequency("A4"), 440.0, 1e-9);
  EXPECT_NEAR(NoteFrequency("C4"), 261.6256, 1e-3);
  EXPECT_NEAR(NoteFrequency("C#5"), 554.3653, 1e-3);
  EXPECT_NEAR(NoteFrequency("Bb3"), 233.0819, 1e-3);
  for (const char* bad : {"H4", "C", "C#", "C10", "Cx4", "4"})
    EXPECT_THROW(NoteFrequency(bad), std::invalid_argument) << bad;
}

TEST(SynthRecipe, MistakesAreReportedWithTheirLine) {
  struct Case {
    const char* text;
    const char* where;
    const char* what;
  };
  const Case cases[] = {
      {"[layer]\nwave = sine\n", ":1:", "starts with [sound] or [music]"},
      {"[sound]\n[layer]\nwobble = 3\n", ":3:", "unknown key 'wobble'"},
      {"[sound]\n[layer]\nwave = banjo\n", ":3:", "wave must be"},
      {"[sound]\n[layer]\nfreq = 440 >\n", ":3:", "F > G"},
      {"[sound]\n[layer]\nenv = 0.1 0.1 2 0.1\n", ":3:", "sustain"},
      {"[sound]\npeak = 3\n[layer]\n", ":2:", "peak"},
      {"[sound]\n", ":1:", "at least one [layer]"},
      {"[music]\n[instrument a]\n[pattern p]\nb = C4\n", ":4:", "unknown instrument 'b'"},
      {"[music]\n[instrument a]\n[pattern p]\na = - C4\n", ":4:", "holds a note"},
      {"[music]\n[instrument a]\n[instrument b]\n[pattern p]\na = C4 .\nb = x\n[song]\norder = p\n",
       ":4:", "has 1 steps, others have 2"},
      {"[music]\n[instrument a]\n[pattern p]\na = C4\n[song]\norder = q\n", ":6:", "unknown pattern 'q'"},
      {"[music]\n[instrument a]\n[pattern p]\na = C4 Q9\n", ":4:", "'Q9' is not a note"},
  };
  for (const Case& c : cases) {
    try {
      ParseRecipe(c.text, "bad.recipe");
      // Reached only if the parser accepted the faulty text; without it such a case would pass
      // unnoticed.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const RecipeError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find(std::string("bad.recipe") + c.where), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
    }
  }
}

// In "C#4 - # held" the first hash belongs to the note and the second starts a comment. What is
// left is one note and one hold, hence a single event two steps long.
TEST(SynthRecipe, SharpsAreNotCommentsButHashesAfterSpaceAre) {
  Recipe r = ParseRecipe("[music] # header\n[instrument a]\n[pattern p]\na = C#4 - # held\n[song]\norder = p\n", "x");
  ASSERT_EQ(r.patterns.size(), 1u);
  const auto& ev = r.patterns[0].tracks.at("a");
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].length, 2);
  EXPECT_NEAR(ev[0].freqs.at(0), 277.18, 0.01);
}

TEST(SynthWav, BrokenFilesAreRejected) {
  std::vector<uint8_t> good = EncodeWav16(std::vector<float>(10, 0.5f), 22050);
  EXPECT_THROW(DecodeWav({}), WavError);
  std::vector<uint8_t> notWave = good;
  // Byte 8 is the first letter of the WAVE tag, so the file is still RIFF but of another kind.
  notWave[8] = 'X';
  EXPECT_THROW(DecodeWav(notWave), WavError);
  // Cuts the file after the fmt chunk, where the data chunk would begin.
  std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
  EXPECT_THROW(DecodeWav(noData), WavError);
  std::vector<uint8_t> floatFmt = good;
  // Byte 20 holds the format tag: 1 is PCM and 3 is floating point, which the decoder has to
  // refuse instead of reading as 16-bit samples.
  floatFmt[20] = 3;
  EXPECT_THROW(DecodeWav(floatFmt), WavError);
}

// The bake itself: every sound the game loads is shipped as Ogg Vorbis and
// decodes (through the game's own loader) to 44.1 kHz mono that is not
// silent and has headroom; the music loops without a click at its seam.
TEST(BakedSound, EverySoundIsCleanAndTheMusicLoops) {
  const char* dir = std::getenv("NAUTILO_ASSETS");
  ASSERT_NE(dir, nullptr) << "NAUTILO_ASSETS is not set";
  const fs::path root(dir);
  ASSERT_TRUE(fs::exists(root / "Sound")) << "no baked sounds under " << root << ": build the nautilo_assets target";
  int count = 0;
  for (const fs::path& sub : {root / "Sound", root / "PopupResources" / "Sound"}) {
    ASSERT_TRUE(fs::exists(sub)) << sub;
    for (auto& e : fs::recursive_directory_iterator(sub)) {
      if (e.path().extension() != ".ogg") continue;
      ++count;
      SCOPED_TRACE(e.path().string());
      auto clip = eng::AudioClip::LoadFile(e.path());
      EXPECT_EQ(clip->frequency(), 44100);
      EXPECT_EQ(clip->channels(), 1);
      const std::vector<float> s = Floats(*clip);
      const double peak = PeakDb(s);
      EXPECT_LT(peak, -0.1) << "clipped";
      EXPECT_GT(peak, -3.0);
      EXPECT_GT(clip->length(), 0.01);
    }
  }
  // Keeps the loop above from passing just because it found few files or none.
  EXPECT_GE(count, 17);
  ASSERT_TRUE(fs::exists(root / "PopupResources/Sound/DefaultButton.ogg"));
  auto bgm = eng::AudioClip::LoadFile(root / "Sound/BGM/bgm_main.ogg");
  EXPECT_GE(bgm->length(), 30.0);
  EXPECT_LE(bgm->length(), 60.0);
  // The jump from the last sample back to the first, against the steepest
  // step inside the piece: a click would stand far above it.
  const std::vector<float> s = Floats(*bgm);
  // A looping player goes straight from the last sample to the first, so that jump is treated like
  // any other step in the music.
  EXPECT_LE(std::abs(s.front() - s.back()), 1.5f * MaxStep(s, 0, s.size()));
  // Tighter: the seam is no steeper than the music around it (its last and
  // first 10 ms), so the encoder kept the loop's wrap-around intact.
  const size_t near = 441;
  // At 44100 samples a second, 441 samples are 10 ms. A quiet seam is thus held to its quiet
  // surroundings, where the steepest step of the whole piece would let a click through.
  const float around = std::max(MaxStep(s, 0, near), MaxStep(s, s.size() - near, s.size()));
  EXPECT_LE(std::abs(s.front() - s.back()), 1.5f * around);
}

}  // namespace
