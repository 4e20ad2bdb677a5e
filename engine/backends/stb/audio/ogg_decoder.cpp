#include <array>
#include <climits>
#include <memory>

#include "audio/decoded_sound.h"
#include "eng/audio/audio_clip.h"
#include "eng/core/error.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace eng::audio_detail {
namespace {

// The Ogg page checksum: CRC-32, polynomial 0x04c11db7, no reflection, zero start.
const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  return table;
}

// Walks the page framing before the decoder sees the bytes. The decoder
// happily returns the part of a cut-off file it could read, and it does not
// check page checksums while decoding, so this is where truncation and
// corruption are told apart from a short sound.
void CheckPages(std::span<const uint8_t> bytes, const std::string& name) {
  auto fail = [&](const std::string& reason) { return ResourceError(name, "bad OGG: " + reason); };
  const auto& table = CrcTable();
  size_t at = 0;
  bool sawEnd = false;
  int pages = 0;
  while (at < bytes.size() && !sawEnd) {
    size_t left = bytes.size() - at;
    const uint8_t* p = bytes.data() + at;
    if (left < 27) throw fail("truncated page header at byte " + std::to_string(at));
    if (p[0] != 'O' || p[1] != 'g' || p[2] != 'g' || p[3] != 'S')
      throw fail(pages == 0 ? "not an Ogg file" : "no page at byte " + std::to_string(at) + " (corrupt file)");
    size_t segments = p[26];
    if (left < 27 + segments) throw fail("truncated page header at byte " + std::to_string(at));
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += p[27 + i];
    size_t pageSize = 27 + segments + body;
    if (pageSize > left) throw fail("page at byte " + std::to_string(at) + " runs past the end (truncated file)");
    uint32_t stored = static_cast<uint32_t>(p[22]) | static_cast<uint32_t>(p[23]) << 8 |
                      static_cast<uint32_t>(p[24]) << 16 | static_cast<uint32_t>(p[25]) << 24;
    uint32_t crc = 0;
    for (size_t i = 0; i < pageSize; ++i) {
      uint8_t b = (i >= 22 && i < 26) ? 0 : p[i];  // the checksum field counts as zeros
      crc = (crc << 8) ^ table[((crc >> 24) ^ b) & 0xff];
    }
    if (crc != stored) throw fail("checksum mismatch in page at byte " + std::to_string(at) + " (corrupt file)");
    sawEnd = (p[5] & 0x04) != 0;
    at += pageSize;
    ++pages;
  }
  if (!sawEnd) throw fail("the stream has no end page (truncated file)");
}

struct VorbisCloser {
  void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

}  // namespace

DecodedSound DecodeOgg(std::span<const uint8_t> bytes, const std::string& name) {
  auto fail = [&](const std::string& reason) { return ResourceError(name, "bad OGG: " + reason); };
  if (bytes.size() > static_cast<size_t>(INT_MAX)) throw fail("file too large");
  CheckPages(bytes, name);

  int error = 0;
  std::unique_ptr<stb_vorbis, VorbisCloser> vorbis(
      stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr));
  if (!vorbis) throw fail("not a Vorbis stream (decoder error " + std::to_string(error) + ")");
  stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
  if (info.channels < 1 || info.channels > 2)
    throw fail(std::to_string(info.channels) + " channels; only mono and stereo are supported");
  if (info.sample_rate < static_cast<unsigned>(kMinFileRate) || info.sample_rate > static_cast<unsigned>(kMaxFileRate))
    throw fail("sample rate " + std::to_string(info.sample_rate) + " Hz");

  DecodedSound out;
  out.channels = info.channels;
  out.sampleRate = static_cast<int>(info.sample_rate);
  // Grown as decoded rather than sized from the stream's stated length: the
  // length comes from the last page's granule position, which a bad file can
  // set to anything.
  const auto maxFrames = static_cast<int64_t>(AudioClip::kMaxSeconds * out.sampleRate);
  int64_t frames = 0;
  for (;;) {
    int channels = 0;
    float** planes = nullptr;
    int n = stb_vorbis_get_frame_float(vorbis.get(), &channels, &planes);
    if (n <= 0) break;
    if (channels != out.channels) throw fail("channel count changes inside the stream");
    frames += n;
    if (frames > maxFrames) throw fail("longer than the longest clip we load");
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) out.samples.push_back(planes[c][i]);
  }
  if (int e = stb_vorbis_get_error(vorbis.get()); e != VORBIS__no_error)
    throw fail("decoder error " + std::to_string(e));
  // Vorbis output can overshoot full scale slightly.
  for (float& s : out.samples) s = SanitizeSample(s);
  return out;
}

}  // namespace eng::audio_detail
