/*
 * Tests how WAV and OGG data become 16-bit clips, how clips are resampled, which inputs are
 * refused and how a resource path is turned into a file. Most tests build the file bytes in memory
 * or edit an OGG fixture, load them, and compare either the decoded samples or the text of the
 * error. The tables of broken files go through LoadFile with a real file on disk, because the file
 * name in the error is part of what they check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "audio_test_util.h"
#include "eng/audio/audio_clip.h"
#include "eng/audio/audio_clip_loader.h"
#include "eng/core/error.h"
#include "ogg_pages.h"
#include "support/light/temp_dir.h"

using namespace eng;
using namespace audio_test;

namespace {

// Copies the samples into a vector so that gtest can compare and print them. For stereo they stay
// interleaved, left and right in turn.
std::vector<int16_t> Samples(const AudioClip& clip) { return {clip.data().begin(), clip.data().end()}; }

TEST(AudioClipWav, DecodesEverySampleFormatToTheSameSixteenBitValues) {
  // Each format encodes 0, +half, -half, full positive, full negative.
  struct Case {
    const char* what;
    uint16_t tag;
    int bits;
    Bytes data;
    std::vector<int16_t> expected;
  };
  // 8-bit WAV samples are unsigned with silence at 128, so 192 becomes (192 - 128) * 256 = 16384.
  // Full positive is 127 * 256 = 32512, which is why that row does not reach 32767 as the others
  // do.
  Bytes pcm8 = {128, 192, 64, 255, 0};
  Bytes pcm16;
  for (int16_t s : {0, 16384, -16384, 32767, -32768}) PutU16(pcm16, static_cast<uint16_t>(s));
  Bytes pcm24;
  // These are the 16-bit values scaled by 256: 4194304 / 256 = 16384, and 8388607 loses its low
  // byte to become 32767.
  for (int32_t s : {0, 4194304, -4194304, 8388607, -8388608}) {
    auto u = static_cast<uint32_t>(s);
    // WAV stores the low byte first. Shifting the unsigned copy picks out the two's complement
    // bytes of negative values too.
    pcm24.insert(pcm24.end(), {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16)});
  }
  Bytes f32;
  // Out-of-range and NaN float samples must not reach the mixer.
  for (float f : {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 3.0f, std::numeric_limits<float>::quiet_NaN()}) {
    // memcpy takes the bits of the float as they are; reading it through a uint32_t pointer would
    // break the aliasing rules.
    uint32_t u;
    std::memcpy(&u, &f, 4);
    PutU32(f32, u);
  }
  // The float row has two more results than the rest: 3.0 is clamped to 32767 and NaN becomes 0.
  // 1.0 also ends at 32767, since 32768 does not fit in 16 bits.
  const std::vector<Case> cases = {
      {"8-bit", 1, 8, pcm8, {0, 16384, -16384, 32512, -32768}},
      {"16-bit", 1, 16, pcm16, {0, 16384, -16384, 32767, -32768}},
      {"24-bit", 1, 24, pcm24, {0, 16384, -16384, 32767, -32768}},
      {"float", 3, 32, f32, {0, 16384, -16384, 32767, -32768, 32767, 0}},
  };
  for (const Case& c : cases) {
    Bytes chunks;
    PutChunk(chunks, "fmt ", FmtBody(c.tag, 1, kAudioSampleRate, c.bits));
    PutChunk(chunks, "data", c.data);
    auto clip = AudioClip::LoadBytes(Riff(chunks), c.what);
    EXPECT_EQ(clip->channels(), 1) << c.what;
    EXPECT_EQ(Samples(*clip), c.expected) << c.what;
  }
}

TEST(AudioClipWav, ReadsStereoExtensibleFormatAndSkipsOtherChunks) {
  // The tag 0xFFFE means that the real format code sits in the first two bytes of the sub-format
  // GUID, here 1 for PCM. The 22 extension bytes are 2 + 4 + 2 + 14.
  Bytes fmt = FmtBody(0xFFFE, 2, kAudioSampleRate, 16);
  PutU16(fmt, 22);               // extension size
  PutU16(fmt, 16);               // valid bits
  PutU32(fmt, 3);                // channel mask
  PutU16(fmt, 1);                // sub-format: PCM
  fmt.insert(fmt.end(), 14, 0);  // rest of the GUID
  Bytes data;
  // Five samples over two channels make two and a half frames. The clip keeps two frames and drops
  // the 300, so left and right stay paired.
  for (int16_t s : {100, -100, 200, -200, 300}) PutU16(data, static_cast<uint16_t>(s));  // last frame is partial
  Bytes chunks;
  // RIFF chunks start at even offsets. A reader that forgot the pad byte after these three would
  // look for the fmt chunk one byte too early.
  PutChunk(chunks, "LIST", Bytes{'a', 'b', 'c'});  // odd size: a pad byte follows
  PutChunk(chunks, "fmt ", fmt);
  PutChunk(chunks, "data", data);
  auto clip = AudioClip::LoadBytes(Riff(chunks), "stereo");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->samples(), 2);
  EXPECT_EQ(Samples(*clip), (std::vector<int16_t>{100, -100, 200, -200}));
}

TEST(AudioClipWav, LengthIsFramesOverRate) {
  // The length in seconds counts frames, not samples: 22050 interleaved samples are 11025 stereo
  // frames, and 11025 / 44100 = 0.25 s.
  auto clip = AudioClip::LoadBytes(Wav16(2, kAudioSampleRate, std::vector<int16_t>(2 * 11025, 7)), "quarter");
  EXPECT_EQ(clip->samples(), 11025);
  EXPECT_DOUBLE_EQ(clip->length(), 0.25);
  EXPECT_EQ(clip->frequency(), kAudioSampleRate);
  EXPECT_EQ(clip->name(), "quarter");
}

TEST(AudioClipWav, BrokenFilesAreResourceErrorsThatNameTheFile) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* reason;  // part of the message
  };
  // Builds a file from a fmt body and sample bytes. declaredData is the size that the data chunk's
  // header states, so a case can claim 1000 bytes while 8 follow.
  auto withFmt = [](const Bytes& fmt, const Bytes& data, int64_t declaredData = -1) {
    Bytes chunks;
    PutChunk(chunks, "fmt ", fmt);
    PutChunk(chunks, "data", data, declaredData);
    return Riff(chunks);
  };
  Bytes fourFrames(8, 0);
  // A PCM fmt body takes 16 bytes; at 12 it ends before the block align and bit depth.
  Bytes shortFmt = FmtBody(1, 1, 44100, 16);
  shortFmt.resize(12);
  // Block align is at byte 12 of the fmt body. Mono 16-bit needs 2 bytes a frame, so a 4
  // contradicts the channel and bit fields.
  Bytes badAlign = FmtBody(1, 1, 44100, 16);
  badAlign[12] = 4;
  Bytes onlyFmt;
  PutChunk(onlyFmt, "fmt ", FmtBody(1, 1, 44100, 16));
  Bytes onlyData;
  PutChunk(onlyData, "data", fourFrames);
  // The headers still describe 200 bytes of samples, but 160 are left after the cut.
  Bytes cut = Wav16(1, 44100, std::vector<int16_t>(100, 5));
  cut.resize(cut.size() - 40);

  // The size near 4 GB guards the bounds check against overflow. The samples start at offset 44,
  // and 0xFFFFFFF0 + 44 wraps to 28 in 32 bits, which would seem to fit in this 52-byte file.
  const std::vector<Case> cases = {
      {"data chunk larger than the file", withFmt(FmtBody(1, 1, 44100, 16), fourFrames, 1000), "declares 1000 bytes"},
      {"data size near 4 GB", withFmt(FmtBody(1, 1, 44100, 16), fourFrames, 0xFFFFFFF0), "truncated or corrupt"},
      {"file cut short", cut, "truncated or corrupt"},
      {"fmt chunk too short", withFmt(shortFmt, fourFrames), "fmt chunk too short"},
      {"no data chunk", Riff(onlyFmt), "no data chunk"},
      {"no fmt chunk", Riff(onlyData), "no fmt chunk"},
      {"four channels", withFmt(FmtBody(1, 4, 44100, 16), fourFrames), "channels"},
      {"12-bit", withFmt(FmtBody(1, 1, 44100, 12), fourFrames), "unsupported sample format"},
      {"a-law", withFmt(FmtBody(6, 1, 44100, 8), fourFrames), "unsupported sample format"},
      {"zero rate", withFmt(FmtBody(1, 1, 0, 16), fourFrames), "sample rate"},
      {"block align lies", withFmt(badAlign, fourFrames), "block align"},
      {"not RIFF", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a WAV or OGG file"},
      {"RIFF header only", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "no fmt chunk"},
      {"empty", Bytes{}, "empty file"},
  };
  testing_support::TempDir dir;
  for (const Case& c : cases) {
    auto file = dir / "broken_sound.wav";
    WriteFile(file, c.bytes);
    try {
      AudioClip::LoadFile(file);
      // Reached when the load did not throw. It marks the test as failed but lets the loop go on,
      // so one run reports every row that loads by mistake.
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const ResourceError& e) {
      EXPECT_EQ(e.path(), file.string()) << c.what;
      EXPECT_NE(std::string(e.what()).find("broken_sound.wav"), std::string::npos) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST(AudioClipWav, MissingFileAndFolderAreResourceErrors) {
  testing_support::TempDir dir;
  EXPECT_THROW(AudioClip::LoadFile(dir / "nothing.wav"), ResourceError);
  // A folder does exist at this path, so testing for existence alone would not be enough to refuse
  // it.
  EXPECT_THROW(AudioClip::LoadFile(dir.path()), ResourceError);
}

TEST(AudioClipResample, KeepsTheDurationInBothDirections) {
  struct Case {
    int fromRate;
    int frames;
  };
  // The frame count is rounded to the nearest whole frame: 12345 frames at 8000 Hz come to 68051.8
  // and must give 68052. The single frame at 32000 Hz comes to 1.38 and must give 1, not an empty
  // clip. Rounding can shift the length by half an output frame, which is the tolerance used
  // below.
  for (Case c : {Case{22050, 11025}, Case{48000, 24000}, Case{8000, 12345}, Case{96000, 96001}, Case{32000, 1}}) {
    auto clip = AudioClip::LoadBytes(
        Wav16(2, c.fromRate, std::vector<int16_t>(2 * static_cast<size_t>(c.frames), 1000)), "r", kAudioSampleRate);
    double seconds = static_cast<double>(c.frames) / c.fromRate;
    EXPECT_EQ(clip->frequency(), kAudioSampleRate);
    EXPECT_EQ(clip->samples(), std::llround(seconds * kAudioSampleRate)) << c.fromRate;
    EXPECT_NEAR(clip->length(), seconds, 0.5 / kAudioSampleRate) << c.fromRate;
    // A constant stays exactly that constant: no gain and no ringing at the ends.
    for (int16_t s : clip->data()) ASSERT_EQ(s, 1000) << c.fromRate;
  }
}

TEST(AudioClipResample, UpsamplingInterpolatesBetweenSamples) {
  auto clip = AudioClip::LoadBytes(Wav16(1, 22050, {0, 1000, 3000, -1000}), "up", 44100);
  // Doubling the rate puts one new sample midway between neighbours, such as 2000 between 1000 and
  // 3000. The last sample has no right neighbour, so it is repeated to fill the eighth place.
  EXPECT_EQ(Samples(*clip), (std::vector<int16_t>{0, 500, 1000, 2000, 3000, 1000, -1000, -1000}));
}

TEST(AudioClipResample, DownsamplingAveragesWhatEachSampleCovers) {
  // Halving the rate makes each output sample the mean of two inputs: (100 + 300) / 2 = 200 and
  // (-500 - 700) / 2 = -600.
  auto clip = AudioClip::LoadBytes(Wav16(1, 88200, {100, 300, -500, -700, 1000, 1000}), "down", 44100);
  EXPECT_EQ(Samples(*clip), (std::vector<int16_t>{200, -600, 1000}));
  // A tone at the new Nyquist rate (alternating samples) would alias to a
  // loud constant if it were just decimated; averaging removes it.
  std::vector<int16_t> alternating;
  for (int i = 0; i < 64; ++i) alternating.push_back(i % 2 ? -8000 : 8000);
  auto quiet = AudioClip::LoadBytes(Wav16(1, 88200, alternating), "nyquist", 44100);
  for (int16_t s : quiet->data()) ASSERT_EQ(s, 0);
}

TEST(AudioClipOgg, DecodesMonoAndResamplesStereo) {
  auto mono = AudioClip::LoadFile(FixtureDir() / "tone_mono_44k.ogg");
  EXPECT_EQ(mono->name(), "tone_mono_44k");
  EXPECT_EQ(mono->channels(), 1);
  EXPECT_EQ(mono->samples(), 11025);  // 0.25 s at 44.1 kHz
  // The load converts to the mixer's rate without being asked, so the frame count doubles while
  // the duration stays at half a second.
  auto stereo = AudioClip::LoadFile(FixtureDir() / "tone_stereo_22k.ogg");
  EXPECT_EQ(stereo->channels(), 2);
  EXPECT_EQ(stereo->frequency(), kAudioSampleRate);
  EXPECT_EQ(stereo->samples(), 22050);  // 0.5 s, from 11025 frames at 22.05 kHz
  for (const auto& clip : {mono, stereo}) {
    // The fixtures are sine tones at half scale.
    int peak = 0;
    for (int16_t s : clip->data()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // Vorbis is lossy, so exact samples cannot be expected. The peak within 1200 of half scale
    // still catches wrong gain, silence or clipping.
    EXPECT_NEAR(peak, 16384, 1200) << clip->name();
  }
}

TEST(AudioClipOgg, TruncatedOrDamagedFilesAreResourceErrorsThatNameTheFile) {
  const Bytes good = ReadFile(FixtureDir() / "tone_mono_44k.ogg");
  // The cuts and page offsets below index into this buffer, so the test stops here if the fixture
  // is missing its content.
  ASSERT_GT(good.size(), 1000u);
  struct Case {
    const char* what;
    Bytes bytes;
    const char* reason;
  };
  auto cutTo = [&](size_t n) { return Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)); };
  // XOR with a nonzero mask is sure to change the byte, so the checksum stored in its page no
  // longer matches.
  Bytes flipped = good;
  flipped[good.size() / 2] ^= 0x5a;
  Bytes garbage = {'O', 'g', 'g', 'S'};
  // The capture pattern is right but the other 196 bytes are 0x33, among them the version byte,
  // which Ogg requires to be 0.
  garbage.resize(200, 0x33);
  // Cut exactly after the first (header) page: every page present is whole,
  // only the end of the stream is missing.
  size_t firstPage = 27 + good[26];
  for (size_t i = 0; i < good[26]; ++i) firstPage += good[27 + i];

  const std::vector<Case> cases = {
      {"last 10 bytes missing", cutTo(good.size() - 10), "truncated"},
      {"cut in half", cutTo(good.size() / 2), "truncated"},
      {"cut after a whole page", cutTo(firstPage), "no end page"},
      {"a byte flipped", flipped, "checksum"},
      {"page header of garbage", garbage, "bad OGG"},
      {"capture pattern only", Bytes{'O', 'g', 'g', 'S'}, "truncated page header"},
  };
  testing_support::TempDir dir;
  for (const Case& c : cases) {
    auto file = dir / "broken_tune.ogg";
    WriteFile(file, c.bytes);
    try {
      AudioClip::LoadFile(file);
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const ResourceError& e) {
      EXPECT_NE(std::string(e.what()).find("broken_tune.ogg"), std::string::npos) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

// The fixture with one header field rewritten and the page checksums made
// right again, so only the claim is wrong.
Bytes WithClaim(const std::function<void(Bytes&, const std::vector<OggPageSpan>&)>& edit) {
  // The fixture is read afresh on each call, so the edits of one case do not carry over into the
  // next.
  Bytes b = ReadFile(FixtureDir() / "tone_mono_44k.ogg");
  auto pages = OggPages(b);
  // The edits below use the second page and the end page as well as the first. ASSERT cannot be
  // used here, since it needs a function that returns void.
  EXPECT_GE(pages.size(), 3u);
  edit(b, pages);
  // This must come after the edit. With a stale checksum the load would be refused for that, and
  // the claim under test would not be reached.
  RepairOggChecksums(b);
  return b;
}

// Overwrites eight bytes in place, low byte first as Ogg stores its numbers: 11025 is 0x2B11, so
// it writes 0x11, 0x2B and six zeros. The buffer is not grown, so at + 8 must lie within it.
void PutU64At(Bytes& b, size_t at, uint64_t v) {
  for (int i = 0; i < 8; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(AudioClipOgg, HeaderClaimsBeyondOurLimitsAreRefusedBeforeDecoding) {
  // The identification header is the first page's body: channels at byte 11,
  // rate at 12..15. The end page's granule position (bytes 6..13) is the
  // stream's length in frames.
  auto channels = [](uint8_t n) { return WithClaim([n](Bytes& b, auto& pages) { b[pages[0].headerSize + 11] = n; }); };
  // The rate is a 32-bit field, stored low byte first like the other Vorbis header numbers.
  auto rate = [](uint32_t hz) {
    return WithClaim([hz](Bytes& b, auto& pages) {
      for (int i = 0; i < 4; ++i)
        b[pages[0].headerSize + 12 + static_cast<size_t>(i)] = static_cast<uint8_t>(hz >> (8 * i));
    });
  };
  auto length = [](uint64_t frames) {
    return WithClaim([frames](Bytes& b, auto& pages) { PutU64At(b, pages.back().offset + 6, frames); });
  };
  // Bytes 14 to 17 of a page header are the stream's serial number. Changing one bit in the second
  // page makes it look like part of a different stream from the first.
  auto secondStream = WithClaim([](Bytes& b, auto& pages) { b[pages[1].offset + 14] ^= 0x01; });
  struct Case {
    const char* what;
    Bytes bytes;
    const char* reason;
  };
  // The two lengths test different things. 2^40 frames is about 289 days of sound, while the other
  // is one minute over the cap and shows that the cap itself is applied. It multiplies by 44100
  // because that is the fixture's own rate.
  const std::vector<Case> cases = {
      {"255 channels", channels(255), "255 channels"},
      {"no channels", channels(0), "0 channels"},
      {"4 GHz", rate(0xffffffffu), "sample rate 4294967295 Hz"},
      {"1 Hz", rate(1), "sample rate 1 Hz"},
      {"2^40 frames", length(uint64_t{1} << 40), "longer than the longest clip"},
      {"a minute past the cap", length(static_cast<uint64_t>((AudioClip::kMaxSeconds + 60) * 44100)),
       "longer than the longest clip"},
      {"a page of another stream", secondStream, "more than one logical stream"},
  };
  testing_support::TempDir dir;
  for (const Case& c : cases) {
    auto file = dir / "liar.ogg";
    WriteFile(file, c.bytes);
    try {
      auto clip = AudioClip::LoadFile(file);
      ADD_FAILURE() << c.what << ": loaded " << clip->length() << " s";
    } catch (const ResourceError& e) {
      EXPECT_NE(std::string(e.what()).find("liar.ogg"), std::string::npos) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.what << ": " << e.what();
    }
  }
  // The same edits within the limits still load, so the cases above fail
  // on the claim and not on the editing.
  EXPECT_EQ(AudioClip::LoadBytes(length(11025), "honest")->samples(), 11025);
}

// Files (whole pages, right checksums, broken Vorbis headers) on which the
// old decoder dereferenced a null pointer, asked for 1.3 GB or for an
// impossible size, or leaked. Each must be a plain ResourceError; under the
// sanitizers a leak or a wild allocation would also fail the run.
TEST(AudioClipOgg, FilesThatBrokeTheOldDecoderAreResourceErrors) {
  // The reason column, not the file name, tells which check stops a file: crafted_absurd_rate.ogg
  // is refused for its channel count and crafted_null_deref.ogg for its sample rate.
  const std::pair<const char*, const char*> cases[] = {
      {"crafted_null_deref.ogg", "sample rate 15598081 Hz"},
      {"crafted_absurd_rate.ogg", "3 channels"},
      {"crafted_huge_alloc.ogg", "longer than the longest clip"},
      {"crafted_leak.ogg", "bad Vorbis header"},
  };
  for (const auto& [name, reason] : cases) {
    try {
      auto clip = AudioClip::LoadFile(FixtureDir() / name);
      ADD_FAILURE() << name << ": loaded " << clip->length() << " s";
    } catch (const ResourceError& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
  }
}

TEST(AudioClip, FromSamplesRefusesWhatTheMixerCannotPlay) {
  // Six samples would be two whole frames of three channels, so it is the channel count that is
  // refused here.
  EXPECT_THROW(AudioClip::FromSamples("x", 3, 44100, std::vector<int16_t>(6)), ArgumentError);
  // Five samples do not fill whole stereo frames. The WAV loader drops a partial frame at the end
  // of a file, but a caller who passes samples directly gets an error.
  EXPECT_THROW(AudioClip::FromSamples("x", 2, 44100, std::vector<int16_t>(5)), ArgumentError);
  EXPECT_THROW(AudioClip::FromSamples("x", 1, 0, std::vector<int16_t>(5)), ArgumentError);
  // The WAV itself is valid. The last argument is the rate asked for, so a bad one is the caller's
  // mistake and gives an ArgumentError, not a ResourceError.
  EXPECT_THROW(AudioClip::LoadBytes(Wav16(1, 44100, {1}), "x", 100), ArgumentError);
}

// The live count a soak reads between loops: a refused clip (its
// constructor threw after its members were made) leaves no count behind.
TEST(AudioClip, LiveCountFollowsClipsAndIgnoresRefusedOnes) {
  // The count covers the whole process, so the test compares with the value at its start and does
  // not assume zero.
  const int before = AudioClip::liveCount();
  auto clip = AudioClip::FromSamples("x", 1, 44100, std::vector<int16_t>(4));
  EXPECT_EQ(AudioClip::liveCount(), before + 1);
  EXPECT_THROW(AudioClip::FromSamples("x", 2, 44100, std::vector<int16_t>(5)), ArgumentError);
  EXPECT_EQ(AudioClip::liveCount(), before + 1);
  // This pointer is the sole owner, so the clip is destroyed at once and the count drops before
  // the next line reads it.
  clip.reset();
  EXPECT_EQ(AudioClip::liveCount(), before);
}

TEST(AudioClipLoader, ResourcePathPrefersOggThenWav) {
  testing_support::TempDir dir;
  // click exists in both formats and pop as WAV alone. The two click files differ in length, 11025
  // frames against 3, so the sample count tells which one was loaded.
  std::filesystem::create_directories(dir / "Sound/UI");
  std::filesystem::copy_file(FixtureDir() / "tone_mono_44k.ogg", dir / "Sound/UI/click.ogg");
  WriteFile(dir / "Sound/UI/click.wav", Wav16(1, 44100, {1, 2, 3}));
  WriteFile(dir / "Sound/UI/pop.wav", Wav16(1, 44100, {1, 2, 3}));

  auto click = LoadAudioClip(dir.path(), "Sound/UI/click");
  EXPECT_EQ(click->name(), "click");
  EXPECT_EQ(click->samples(), 11025);  // the .ogg, not the 3-frame .wav
  auto pop = LoadAudioClip(dir.path(), "Sound/UI/pop");
  EXPECT_EQ(pop->name(), "pop");
  EXPECT_EQ(pop->samples(), 3);
}

TEST(AudioClipLoader, BadResourcePathsAreResourceErrorsNamingThePath) {
  testing_support::TempDir dir;
  WriteFile(dir / "Sound/UI/pop.wav", Wav16(1, 44100, {1}));
  // Two of these would reach the existing pop.wav if the loader dropped the leading slash or
  // resolved the dots, so they show that such paths are refused as written. The last one names a
  // folder.
  for (const char* path : {"Sound/UI/missing", "", "/Sound/UI/pop", "Sound/../Sound/UI/pop", "Sound/UI"}) {
    try {
      LoadAudioClip(dir.path(), path);
      ADD_FAILURE() << '"' << path << "\" loaded";
    } catch (const ResourceError& e) {
      // The error carries the resource path exactly as the caller gave it, even when empty, and
      // not the path of a file that was tried on disk.
      EXPECT_EQ(e.path(), path);
    }
  }
}

}  // namespace
