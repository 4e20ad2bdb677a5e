#include <algorithm>
#include <cmath>

#include "audio/decoded_sound.h"

namespace eng::audio_detail {

std::vector<float> Resample(std::span<const float> in, int channels, int fromRate, int toRate) {
  const int64_t inFrames = static_cast<int64_t>(in.size()) / channels;
  if (fromRate == toRate || inFrames == 0) return {in.begin(), in.end()};
  const int64_t outFrames = (inFrames * toRate + fromRate / 2) / fromRate;
  std::vector<float> out(static_cast<size_t>(outFrames * channels));
  auto at = [&](int64_t frame, int c) { return in[static_cast<size_t>(frame * channels + c)]; };

  if (toRate > fromRate) {
    // Output frame i sits at input position i * from / to; exact integer
    // arithmetic for the position keeps long clips from drifting.
    for (int64_t i = 0; i < outFrames; ++i) {
      const int64_t num = i * fromRate;
      const int64_t idx = num / toRate;
      const float frac = static_cast<float>(num % toRate) / static_cast<float>(toRate);
      const int64_t next = std::min(idx + 1, inFrames - 1);
      for (int c = 0; c < channels; ++c) {
        const float a = at(idx, c), b = at(next, c);
        out[static_cast<size_t>(i * channels + c)] = a + (b - a) * frac;
      }
    }
    return out;
  }

  // Output frame i covers input [i*r, (i+1)*r); average what it covers,
  // weighting the partly covered input frames at both ends.
  const double r = static_cast<double>(fromRate) / toRate;
  for (int64_t i = 0; i < outFrames; ++i) {
    const double start = static_cast<double>(i) * r;
    const double end = std::min(static_cast<double>(i + 1) * r, static_cast<double>(inFrames));
    const auto first = static_cast<int64_t>(std::floor(start));
    const auto last = std::min(static_cast<int64_t>(std::ceil(end)), inFrames);
    for (int c = 0; c < channels; ++c) {
      double sum = 0, weight = 0;
      for (int64_t k = first; k < last; ++k) {
        const double w = std::min(end, static_cast<double>(k + 1)) - std::max(start, static_cast<double>(k));
        if (w <= 0) continue;
        sum += at(k, c) * w;
        weight += w;
      }
      out[static_cast<size_t>(i * channels + c)] =
          weight > 0 ? static_cast<float>(sum / weight) : at(std::min(first, inFrames - 1), c);
    }
  }
  return out;
}

}  // namespace eng::audio_detail
