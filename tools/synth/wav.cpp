/*
 * Converts between float sample vectors and RIFF/WAVE bytes, on disk or in memory, and measures
 * peak level. Writing builds the whole mono 16-bit PCM image in memory, then puts it on disk
 * through a temporary file. Reading loads the whole file and accepts 8 to 32-bit integer PCM with
 * up to 8 channels, mixed down to one. Bytes are assembled by shifts, so the host's byte order
 * does not matter. Failures surface as WavError.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace nautilo::synth {
namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v & 0xff));
  b.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xffff);
  Put16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

uint32_t Get16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | (Get16(p + 2) << 16); }

}  // namespace

std::vector<uint8_t> EncodeWav16(const std::vector<float>& samples, int sampleRate) {
  if (sampleRate <= 0) throw WavError("sample rate must be positive");
  const uint64_t dataBytes = samples.size() * 2ULL;
  // Keeps the 32-bit size fields from wrapping, since the RIFF size written below is 36 +
  // dataBytes.
  if (dataBytes > std::numeric_limits<uint32_t>::max() - 44) throw WavError("too many samples for a WAV file");
  std::vector<uint8_t> b;
  b.reserve(44 + dataBytes);
  PutTag(b, "RIFF");
  // Counts what follows this field: 4 for "WAVE", 24 for the fmt chunk, 8 for the data header,
  // then the samples.
  Put32(b, static_cast<uint32_t>(36 + dataBytes));
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, static_cast<uint32_t>(sampleRate));
  Put32(b, static_cast<uint32_t>(sampleRate) * 2);
  Put16(b, 2);
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, static_cast<uint32_t>(dataBytes));
  for (float s : samples) {
    // Scaling by 32767 keeps +1.0 inside int16, and -1.0 becomes -32767. DecodeWav divides by
    // 32768, so 1.0 comes back as about 0.99997.
    long q = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put16(b, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(q))));
  }
  return b;
}

void WriteWav16(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate) {
  auto bytes = EncodeWav16(samples, sampleRate);
  // The temporary file sits beside the target, so the rename stays within one folder and a failed
  // write leaves an existing target alone.
  auto tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw WavError("cannot write " + tmp.string());
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw WavError("cannot write " + tmp.string());
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    // Reusing ec selects the overload that does not throw, so a failed cleanup cannot replace the
    // WavError below.
    std::filesystem::remove(tmp, ec);
    throw WavError("cannot rename onto " + path.string());
  }
}

WavData DecodeWav(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    throw WavError("not a RIFF/WAVE file");
  WavData w;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  int format = 0, blockAlign = 0;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const uint8_t* c = bytes.data() + pos;
    const size_t size = Get32(c + 4);
    const size_t body = pos + 8;
    // The loop condition guarantees body <= bytes.size(), so this subtraction cannot wrap.
    if (size > bytes.size() - body) {
      // Some writers leave the data size unset while streaming; take what is there.
      if (std::memcmp(c, "data", 4) != 0) throw WavError("chunk runs past the end of the file");
    }
    const size_t avail = std::min(size, bytes.size() - body);
    if (std::memcmp(c, "fmt ", 4) == 0) {
      if (avail < 16) throw WavError("fmt chunk too short");
      format = static_cast<int>(Get16(c + 8));
      w.channels = static_cast<int>(Get16(c + 10));
      w.sampleRate = static_cast<int>(Get32(c + 12));
      blockAlign = static_cast<int>(Get16(c + 20));
      w.bitsPerSample = static_cast<int>(Get16(c + 22));
      // The sub-format's first two bytes sit 24 into the chunk body, hence the need for 26 bytes.
      if (format == 0xFFFE && avail >= 26) format = static_cast<int>(Get16(c + 32));  // extensible: sub-format
    } else if (std::memcmp(c, "data", 4) == 0) {
      data = c + 8;
      dataSize = avail;
    }
    // Chunks are padded to even length: a 3-byte body at 44 puts the next header at 48.
    pos = body + avail + (avail & 1);
  }
  // Checked after the walk, so fmt and data may come in either order; without a fmt chunk, format
  // is still 0 and fails here.
  if (format != 1) throw WavError("not PCM (format " + std::to_string(format) + ")");
  if (!data) throw WavError("no data chunk");
  if (w.channels < 1 || w.channels > 8 || w.sampleRate <= 0) throw WavError("bad channel count or sample rate");
  const int bytesPer = w.bitsPerSample / 8;
  // Also ensures blockAlign is nonzero before the division below, which drops an incomplete last
  // frame.
  if (bytesPer < 1 || bytesPer > 4 || w.bitsPerSample % 8 != 0 || blockAlign != bytesPer * w.channels)
    throw WavError("unsupported sample layout");
  const size_t frames = dataSize / static_cast<size_t>(blockAlign);
  w.samples.resize(frames);
  for (size_t f = 0; f < frames; ++f) {
    double sum = 0;
    for (int ch = 0; ch < w.channels; ++ch) {
      const uint8_t* p = data + f * static_cast<size_t>(blockAlign) + static_cast<size_t>(ch * bytesPer);
      double v;
      if (bytesPer == 1) {
        // 8-bit samples are unsigned with silence at 128.
        v = (static_cast<int>(p[0]) - 128) / 128.0;
      } else {
        uint32_t u = 0;
        for (int k = 0; k < bytesPer; ++k) u |= static_cast<uint32_t>(p[k]) << (8 * k);
        const int shift = 32 - 8 * bytesPer;
        // Moves the sample's sign bit to bit 31 and back to extend it: 24-bit 0x800000 becomes
        // -8388608, which scales to -1.0.
        int32_t s = static_cast<int32_t>(u << shift) >> shift;
        v = s / static_cast<double>(1u << (8 * bytesPer - 1));
      }
      sum += v;
    }
    w.samples[f] = static_cast<float>(sum / w.channels);
  }
  return w;
}

WavData ReadWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw WavError("cannot open " + path.string());
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    return DecodeWav(bytes);
  } catch (const WavError& e) {
    throw WavError(path.string() + ": " + e.what());
  }
}

double PeakDb(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  // Silence and an empty vector both give minus infinity; a peak of 0.5 gives about -6.02.
  if (peak <= 0) return -std::numeric_limits<double>::infinity();
  return 20.0 * std::log10(static_cast<double>(peak));
}

}  // namespace nautilo::synth
