#pragma once
// What the decoders hand to AudioClip: float samples in [-1, 1], interleaved,
// at the file's own rate. Private to eng_audio.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace eng::audio_detail {

struct DecodedSound {
  int channels = 0;
  int sampleRate = 0;
  std::vector<float> samples;  // frames * channels
  int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

// Into [-1, 1]; NaN (which would poison every mix it joins) becomes silence.
inline float SanitizeSample(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f); }

// Rates a file may have; outside this a header is corrupt or exotic.
inline constexpr int kMinFileRate = 4000;
inline constexpr int kMaxFileRate = 192000;

// Each throws ResourceError(name, reason) for anything it cannot decode.
DecodedSound DecodeWav(std::span<const uint8_t> bytes, const std::string& name);
DecodedSound DecodeOgg(std::span<const uint8_t> bytes, const std::string& name);

// Converts to `toRate`, keeping the duration: the result has
// round(frames * toRate / fromRate) frames. Linear interpolation going up;
// going down, each output sample averages the input it covers (a box
// filter), which keeps most of the aliasing out.
std::vector<float> Resample(std::span<const float> in, int channels, int fromRate, int toRate);

}  // namespace eng::audio_detail
