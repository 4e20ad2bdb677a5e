#pragma once
// AudioClip: a whole sound decoded into memory, ready for the mixer:
// signed 16-bit samples, mono or stereo, interleaved, at one sample rate
// (the mixer's; other rates are resampled when the clip is loaded).
// Not a stream: a clip is decoded completely at load, so playing it never
// touches the disk or a decoder.
// Immutable once made (there is no way to change one), shared by
// shared_ptr: the audio thread reads the samples while the main thread holds
// the clip; nobody writes.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "eng/core/live_count.h"

namespace eng {

// The rate the mixer runs at and clips are loaded at (our sound tools render
// at this rate, so their output needs no resampling).
inline constexpr int kAudioSampleRate = 44100;

class AudioClip {
public:
  // Longest sound a file may decode to; a header that claims more is corrupt
  // for our purposes (the game's longest music is a few minutes).
  static constexpr double kMaxSeconds = 10.0 * 60.0;

  // Decodes a WAV (PCM 8/16/24-bit or float 32-bit) or OGG Vorbis file; the
  // format is told by the content, not the extension. The clip's name is the
  // file's stem. Throws ResourceError naming the file when it is missing,
  // truncated, corrupt or in a format we do not read.
  static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file, int sampleRate = kAudioSampleRate);
  // The same from bytes in memory; `name` is the clip's name and what errors name.
  static std::shared_ptr<AudioClip> LoadBytes(std::span<const uint8_t> bytes, std::string name,
                                              int sampleRate = kAudioSampleRate);
  // A clip from interleaved samples already at `sampleRate` (synthesised sounds,
  // tests). Throws ArgumentError for a channel count other than 1 or 2, a
  // sample count that is not a whole number of frames, or a bad rate.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int sampleRate,
                                                std::vector<int16_t> samples);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  // Samples per second (per channel).
  int frequency() const { return frequency_; }
  // Length in sample frames (one sample per channel).
  int64_t samples() const { return frames_; }
  // Length in seconds.
  double length() const { return frequency_ > 0 ? static_cast<double>(frames_) / frequency_ : 0.0; }
  // Interleaved samples, samples() * channels() of them.
  std::span<const int16_t> data() const { return data_; }
  // Clips alive now, in the whole process (leak hunting).
  static int liveCount() { return LiveCount<AudioClip>::count(); }

  AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> data);

private:
  std::string name_;
  int channels_ = 1;
  int frequency_ = kAudioSampleRate;
  int64_t frames_ = 0;
  std::vector<int16_t> data_;
  LiveCount<AudioClip> live_;
};

}  // namespace eng
