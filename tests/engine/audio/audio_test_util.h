#pragma once
// Small fixtures for the audio tests: WAV files built byte by byte (so a
// test can make exactly the broken header it needs), synthetic clips, and
// the folder of the checked-in OGG fixtures.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "eng/audio/audio_clip.h"

namespace audio_test {

using Bytes = std::vector<uint8_t>;

inline void PutU16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutU32(Bytes& b, uint32_t v) {
  PutU16(b, v & 0xffff);
  PutU16(b, v >> 16);
}
inline void PutId(Bytes& b, const char* id) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(id[i]));
}

// One RIFF chunk; `declaredSize` overrides the true size (to make liars).
inline void PutChunk(Bytes& b, const char* id, const Bytes& body, int64_t declaredSize = -1) {
  PutId(b, id);
  PutU32(b, static_cast<uint32_t>(declaredSize >= 0 ? declaredSize : static_cast<int64_t>(body.size())));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2) b.push_back(0);
}

inline Bytes FmtBody(uint16_t tag, int channels, int rate, int bits) {
  Bytes f;
  PutU16(f, tag);
  PutU16(f, static_cast<uint32_t>(channels));
  PutU32(f, static_cast<uint32_t>(rate));
  PutU32(f, static_cast<uint32_t>(rate * channels * bits / 8));
  PutU16(f, static_cast<uint32_t>(channels * bits / 8));
  PutU16(f, static_cast<uint32_t>(bits));
  return f;
}

// A whole RIFF/WAVE file around the given chunks.
inline Bytes Riff(const Bytes& chunks) {
  Bytes b;
  PutId(b, "RIFF");
  PutU32(b, static_cast<uint32_t>(4 + chunks.size()));
  PutId(b, "WAVE");
  b.insert(b.end(), chunks.begin(), chunks.end());
  return b;
}

inline Bytes Wav16(int channels, int rate, const std::vector<int16_t>& samples) {
  Bytes data;
  for (int16_t s : samples) PutU16(data, static_cast<uint16_t>(s));
  Bytes chunks;
  PutChunk(chunks, "fmt ", FmtBody(1, channels, rate, 16));
  PutChunk(chunks, "data", data);
  return Riff(chunks);
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::filesystem::path FixtureDir() { return std::filesystem::path(__FILE__).parent_path() / "fixtures"; }

// A mono clip holding `value` in every one of `frames` frames.
inline std::shared_ptr<eng::AudioClip> Constant(int16_t value, int frames, int rate = eng::kAudioSampleRate) {
  return eng::AudioClip::FromSamples("constant", 1, rate, std::vector<int16_t>(static_cast<size_t>(frames), value));
}

// A mono clip whose frame i holds (i + 1) * step.
inline std::shared_ptr<eng::AudioClip> Ramp(int frames, int16_t step, int rate = eng::kAudioSampleRate) {
  std::vector<int16_t> s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = static_cast<int16_t>((i + 1) * step);
  return eng::AudioClip::FromSamples("ramp", 1, rate, std::move(s));
}

}  // namespace audio_test
