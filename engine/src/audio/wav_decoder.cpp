/*
 * Decodes a WAV file held in memory to interleaved floats. DecodeWav walks the RIFF chunks,
 * remembering the format and the location of the sample data, and checks both only after the walk,
 * so the two chunks may come in either order. Each chunk's size is checked against the bytes that
 * remain before its body is read. SampleAt then converts one sample at a time, relying on those
 * format checks.
 */
#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "audio/decoded_sound.h"
#include "eng/audio/audio_clip.h"
#include "eng/core/error.h"

namespace eng::audio_detail {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// WAV numbers are little-endian, and assembling them by byte works on any host: 0x44 0xAC gives
// 0xAC44 = 44100.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
bool IdIs(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }
// For error messages; unprintable bytes become '?' so that a corrupt file cannot garble the log.
std::string IdText(const uint8_t* p) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += (p[i] >= 32 && p[i] < 127) ? static_cast<char>(p[i]) : '?';
  return s;
}

struct Format {
  uint16_t tag = 0;
  int channels = 0;
  int rate = 0;
  int blockAlign = 0;
  int bits = 0;
};

// p must have all bytes of one sample available: four for float, otherwise bits / 8.
float SampleAt(const uint8_t* p, const Format& f) {
  if (f.tag == kFormatFloat) {
    float v;
    uint32_t u = ReadU32(p);
    // Copies the bit pattern, since a pointer cast would break the aliasing rules. The sanitizing
    // that follows matters because a float file can hold NaN or values beyond 1.
    std::memcpy(&v, &u, sizeof v);
    return SanitizeSample(v);
  }
  switch (f.bits) {
    case 8:
      // Silence is 128, so 0 gives -1.0 and 255 gives 127/128.
      return (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit WAV is unsigned
    case 16:
      return static_cast<int16_t>(ReadU16(p)) / 32768.0f;
    case 24: {
      // The three bytes go into the top of the word so that the shift back down extends the sign:
      // 00 00 80 becomes 0x80000000, then -8388608, which is -1.0.
      int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                       static_cast<uint32_t>(p[2]) << 24) >>
                  8;
      return static_cast<float>(v) / 8388608.0f;
    }
  }
  return 0.0f;
}

}  // namespace

DecodedSound DecodeWav(std::span<const uint8_t> bytes, const std::string& name) {
  // Builds the exception without throwing it; each use has its own throw.
  auto fail = [&](const std::string& reason) { return ResourceError(name, "bad WAV: " + reason); };
  if (bytes.size() < 12 || !IdIs(bytes.data(), "RIFF") || !IdIs(bytes.data() + 8, "WAVE"))
    throw fail("not a RIFF/WAVE file");

  // The RIFF size often lies in both directions (streaming writers leave 0 or
  // a maximum); the file's real size bounds everything below.
  size_t end = bytes.size();
  uint32_t riffSize = ReadU32(bytes.data() + 4);
  // Trusted only when it ends inside the file: a size of 60 in a 100-byte file stops the walk at
  // 68, while 0 or a huge value leaves the end at 100.
  if (riffSize >= 4 && static_cast<uint64_t>(riffSize) + 8 < end) end = static_cast<size_t>(riffSize) + 8;

  std::optional<Format> format;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t at = 12;
  while (at + 8 <= end) {
    const uint8_t* chunk = bytes.data() + at;
    uint32_t size = ReadU32(chunk + 4);
    // Cannot underflow, because the loop condition guarantees the 8 header bytes.
    size_t remaining = end - at - 8;
    if (size > remaining)
      throw fail("chunk \"" + IdText(chunk) + "\" declares " + std::to_string(size) + " bytes but only " +
                 std::to_string(remaining) + " remain (truncated or corrupt file)");
    const uint8_t* body = chunk + 8;
    if (IdIs(chunk, "fmt ")) {
      if (size < 16) throw fail("fmt chunk too short");
      Format f;
      f.tag = ReadU16(body);
      f.channels = ReadU16(body + 2);
      // Capped because a value above the int range could turn negative in the cast; the capped
      // rate is then refused by the range check below.
      f.rate = static_cast<int>(std::min<uint32_t>(ReadU32(body + 4), std::numeric_limits<int>::max()));
      f.blockAlign = ReadU16(body + 12);
      f.bits = ReadU16(body + 14);
      // The extensible tag says nothing about the samples themselves, so the real tag is taken
      // from the extension and checked like a plain one.
      if (f.tag == kFormatExtensible) {
        if (size < 40) throw fail("extensible fmt chunk too short");
        f.tag = ReadU16(body + 24);  // first two bytes of the sub-format GUID
      }
      format = f;
    } else if (IdIs(chunk, "data") && !data) {
      // The first data chunk wins and later ones are skipped, whereas a later fmt chunk replaces
      // an earlier one.
      data = body;
      dataSize = size;
    }
    at += 8 + static_cast<size_t>(size) + (size & 1u);  // chunks are padded to even sizes
  }
  if (!format) throw fail("no fmt chunk");
  if (!data) throw fail("no data chunk");

  const Format& f = *format;
  bool pcmOk = f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24);
  bool floatOk = f.tag == kFormatFloat && f.bits == 32;
  if (!pcmOk && !floatOk)
    throw fail("unsupported sample format (tag " + std::to_string(f.tag) + ", " + std::to_string(f.bits) +
               " bits); use 8/16/24-bit PCM or 32-bit float");
  if (f.channels < 1 || f.channels > 2)
    throw fail(std::to_string(f.channels) + " channels; only mono and stereo are supported");
  if (f.rate < kMinFileRate || f.rate > kMaxFileRate) throw fail("sample rate " + std::to_string(f.rate) + " Hz");
  int bytesPerSample = f.bits / 8;
  // Stereo 24-bit must give 2 * 3 = 6. Since channels and bits were checked above, this also rules
  // out a zero divisor in the frame count.
  if (f.blockAlign != f.channels * bytesPerSample)
    throw fail("block align " + std::to_string(f.blockAlign) + " does not match the format");

  // A trailing partial frame is dropped rather than read past.
  int64_t frames = static_cast<int64_t>(dataSize / static_cast<size_t>(f.blockAlign));
  // Checked before the output is allocated, because 8-bit input grows fourfold as floats.
  if (static_cast<double>(frames) / f.rate > AudioClip::kMaxSeconds) throw fail("longer than the longest clip we load");

  DecodedSound out;
  out.channels = f.channels;
  out.sampleRate = f.rate;
  out.samples.resize(static_cast<size_t>(frames) * static_cast<size_t>(f.channels));
  const uint8_t* p = data;
  // The output size comes from whole frames that fit in the data chunk, so p stays inside it for
  // each sample read.
  for (float& s : out.samples) {
    s = SampleAt(p, f);
    p += bytesPerSample;
  }
  return out;
}

}  // namespace eng::audio_detail
