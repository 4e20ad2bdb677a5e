// OGG Vorbis -> DecodedSound. The page framing and the identification header
// are checked here first, so a file whose claims break our limits is refused
// before the decoder (libvorbisfile) sets anything up for it.
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "audio/decoded_sound.h"
#include "eng/audio/audio_clip.h"
#include "eng/core/error.h"

#define OV_EXCLUDE_STATIC_CALLBACKS  // the header's stdio callbacks are unused here
#include <vorbis/vorbisfile.h>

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

// Vorbis at its lowest bit rates stays well under this many frames per byte.
constexpr int64_t kMaxFramesPerOggByte = 64;

uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// What the pages say about the stream, before anything is decoded.
struct StreamClaims {
  int channels = 0;
  int64_t sampleRate = 0;
  int64_t lastGranule = -1;  // the end page's sample position; -1 when it gives none
  size_t streamBytes = 0;    // up to the end of the end page; what follows is ignored
};

// Walks the page framing before the decoder sees the bytes: every page whole,
// its checksum right, one logical stream, an end page. The decoder would
// quietly return the part of a cut-off file it could read, so this is where
// truncation and corruption are told apart from a short sound. It also reads
// the identification header, which must fill the first page on its own.
StreamClaims CheckPages(std::span<const uint8_t> bytes, const std::string& name) {
  auto fail = [&](const std::string& reason) { return ResourceError(name, "bad OGG: " + reason); };
  const auto& table = CrcTable();
  StreamClaims claims;
  size_t at = 0;
  bool sawEnd = false;
  int pages = 0;
  uint32_t serial = 0;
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
    uint32_t crc = 0;
    for (size_t i = 0; i < pageSize; ++i) {
      uint8_t b = (i >= 22 && i < 26) ? 0 : p[i];  // the checksum field counts as zeros
      crc = (crc << 8) ^ table[((crc >> 24) ^ b) & 0xff];
    }
    if (crc != U32(p + 22)) throw fail("checksum mismatch in page at byte " + std::to_string(at) + " (corrupt file)");

    const bool first = (p[5] & 0x02) != 0;
    if (pages == 0) {
      if (!first) throw fail("the first page does not begin a stream");
      serial = U32(p + 14);
      // Vorbis identification header: type 1, "vorbis", version, channels,
      // rate. It must be the only packet on the first page.
      const uint8_t* id = p + 27 + segments;
      if (body < 16 || id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) throw fail("not a Vorbis stream");
      claims.channels = id[11];
      claims.sampleRate = U32(id + 12);
    } else if (first || U32(p + 14) != serial) {
      throw fail("more than one logical stream at byte " + std::to_string(at) + " (multiplexed file)");
    }
    sawEnd = (p[5] & 0x04) != 0;
    if (sawEnd) {
      uint64_t granule = 0;
      for (int i = 7; i >= 0; --i) granule = granule << 8 | p[6 + i];
      claims.lastGranule = static_cast<int64_t>(granule);  // all ones (-1) means "no packet ends here"
    }
    at += pageSize;
    ++pages;
  }
  if (!sawEnd) throw fail("the stream has no end page (truncated file)");
  claims.streamBytes = at;
  return claims;
}

// libvorbisfile reads the bytes through these; no seek callback makes it
// read straight through once instead of scanning the file for chained links.
struct MemoryReader {
  std::span<const uint8_t> bytes;
  size_t at = 0;
};

size_t ReadMemory(void* to, size_t size, size_t count, void* source) {
  auto* r = static_cast<MemoryReader*>(source);
  if (size == 0) return 0;
  size_t n = std::min(count, (r->bytes.size() - r->at) / size);
  std::memcpy(to, r->bytes.data() + r->at, n * size);
  r->at += n * size;
  return n;
}

std::string VorbisError(long code) {
  switch (code) {
    case OV_EREAD:
      return "read error";
    case OV_ENOTVORBIS:
      return "not a Vorbis stream";
    case OV_EVERSION:
      return "unknown Vorbis version";
    case OV_EBADHEADER:
      return "bad Vorbis header";
    case OV_HOLE:
      return "data missing or corrupt inside the stream";
    case OV_EBADLINK:
      return "bad link in the stream";
    case OV_EBADPACKET:
      return "bad packet";
    case OV_ENOTAUDIO:
      return "not audio";
    default:
      return "decoder error " + std::to_string(code);
  }
}

}  // namespace

DecodedSound DecodeOgg(std::span<const uint8_t> bytes, const std::string& name) {
  auto fail = [&](const std::string& reason) { return ResourceError(name, "bad OGG: " + reason); };
  if (bytes.size() > static_cast<size_t>(INT_MAX)) throw fail("file too large");
  const StreamClaims claims = CheckPages(bytes, name);
  // Refused on what the headers claim, before the decoder reads a codebook.
  if (claims.channels < 1 || claims.channels > 2)
    throw fail(std::to_string(claims.channels) + " channels; only mono and stereo are supported");
  if (claims.sampleRate < kMinFileRate || claims.sampleRate > kMaxFileRate)
    throw fail("sample rate " + std::to_string(claims.sampleRate) + " Hz");
  const auto maxFrames = static_cast<int64_t>(AudioClip::kMaxSeconds * static_cast<double>(claims.sampleRate));
  if (claims.lastGranule > maxFrames)
    throw fail("claims " + std::to_string(claims.lastGranule / claims.sampleRate) +
               " s, longer than the longest clip we load");

  MemoryReader reader{bytes.first(claims.streamBytes)};
  OggVorbis_File file;
  const ov_callbacks callbacks{ReadMemory, nullptr, nullptr, nullptr};
  if (int e = ov_open_callbacks(&reader, &file, nullptr, 0, callbacks); e != 0)
    throw fail(VorbisError(e));  // a failed open has already freed what it made
  struct Closer {
    OggVorbis_File* f;
    ~Closer() { ov_clear(f); }
  } closer{&file};

  const vorbis_info* info = ov_info(&file, -1);
  if (!info || info->channels != claims.channels || info->rate != claims.sampleRate)
    throw fail("the decoder read a different format than the header");

  DecodedSound out;
  out.channels = claims.channels;
  out.sampleRate = static_cast<int>(claims.sampleRate);
  // Reserved from the claimed length only as far as the file's size makes it
  // believable (silence can pack more, and then the buffer grows), so a small
  // file that claims ten minutes reserves little; the real limit is the
  // decoded count.
  const auto believable = static_cast<int64_t>(claims.streamBytes) * kMaxFramesPerOggByte;
  if (claims.lastGranule > 0)
    out.samples.reserve(static_cast<size_t>(std::min(claims.lastGranule, believable) * out.channels));
  int64_t frames = 0;
  for (;;) {
    float** planes = nullptr;
    int link = 0;
    long n = ov_read_float(&file, &planes, 4096, &link);
    if (n == 0) break;
    if (n < 0) throw fail(VorbisError(n));
    if (frames + n > maxFrames) throw fail("longer than the longest clip we load");
    out.samples.resize(static_cast<size_t>((frames + n) * out.channels));
    float* to = out.samples.data() + frames * out.channels;
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < out.channels; ++c) *to++ = SanitizeSample(planes[c][i]);
    frames += n;
  }
  return out;
}

}  // namespace eng::audio_detail
