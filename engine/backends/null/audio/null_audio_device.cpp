#include "eng/audio/null_audio_device.h"

#include <algorithm>
#include <cmath>

#include "eng/audio/mixer.h"
#include "eng/core/clock.h"

namespace eng {
namespace {
constexpr int kChunkFrames = 1024;
}

NullAudioDevice::NullAudioDevice(Mixer& mixer, const Clock* clock)
    : mixer_(mixer), clock_(clock), startSeconds_(clock ? clock->Now() : 0.0), buffer_(2 * kChunkFrames) {}

void NullAudioDevice::Update() {
  if (!clock_) return;
  // The target is computed from the start every time, so rounding never
  // accumulates: after t seconds exactly round(t * rate) frames have passed.
  // (Rounding, not truncating: a clock summed from 1/30 s steps lands a hair
  // under whole frames.)
  const int64_t target = std::llround((clock_->Now() - startSeconds_) * mixer_.sampleRate());
  Advance(target - framesAdvanced_);
}

void NullAudioDevice::Advance(int64_t frames) {
  lastPeak_ = 0;
  if (frames <= 0) return;
  framesAdvanced_ += frames;
  const auto maxMixed = static_cast<int64_t>(kMaxMixedSeconds * mixer_.sampleRate());
  if (frames > maxMixed) {
    mixer_.Skip(frames - maxMixed);
    frames = maxMixed;
  }
  float peak = 0;
  while (frames > 0) {
    const int n = static_cast<int>(std::min<int64_t>(frames, kChunkFrames));
    mixer_.Mix(buffer_.data(), n);
    for (int i = 0; i < 2 * n; ++i) peak = std::max(peak, std::fabs(buffer_[static_cast<size_t>(i)]));
    frames -= n;
  }
  lastPeak_ = peak;
}

}  // namespace eng
