#pragma once
// NullAudioDevice: the headless device. It plays nothing; it moves the
// mixer on by real time so that sounds start, end and loop as they would on
// a speaker, which is what game code that waits for a sound relies on.
// Update() advances by the clock it was given (the frame loop's real clock,
// or a test's ManualClock); Advance() moves an exact number of frames.
// Main thread only. It records the loudest sample of its last advance, so
// tests can tell silence from sound.
#include <cstdint>
#include <vector>

#include "eng/audio/audio_device.h"

namespace eng {

class Clock;
class Mixer;

class NullAudioDevice final : public AudioDevice {
public:
  // With a null clock, Update() does nothing and only Advance() moves time.
  NullAudioDevice(Mixer& mixer, const Clock* clock);

  const char* name() const override { return "null"; }
  // Advances the mixer to the clock's present time (to the nearest frame).
  void Update() override;
  double latencySeconds() const override { return 0.0; }

  // Mixes (and discards) `frames` frames.
  void Advance(int64_t frames);
  // Peak of |sample| over the last advance, 0..1 (0 when nothing advanced).
  float lastPeak() const { return lastPeak_; }
  int64_t framesAdvanced() const { return framesAdvanced_; }

  // Past this much in one go (a stalled or suspended process) only the last
  // part is really mixed; the rest is skipped arithmetically.
  static constexpr double kMaxMixedSeconds = 1.0;

private:
  Mixer& mixer_;
  const Clock* clock_;
  double startSeconds_ = 0;
  int64_t framesAdvanced_ = 0;
  float lastPeak_ = 0;
  std::vector<float> buffer_;
};

}  // namespace eng
