#pragma once
// Mixer: sums the playing voices into interleaved stereo float frames.
// Each voice plays one clip with its own volume, loop flag, position and
// pause state; a master volume scales the sum, which is then clamped to
// [-1, 1] (hard saturation: many loud voices flatten, they never wrap).
// Not a device: an AudioDevice calls Mix() (the SDL device from its audio
// thread, the null device from the frame loop).
//
// Threads: every member takes one internal lock, so the main thread's calls
// and the device's Mix() never see a half-updated voice, and what IsPlaying()
// and Position() report is exactly what has been mixed so far. Mix() and
// Skip() never allocate, free, log or throw: a voice that ends on the audio
// thread keeps its clip until the main thread reuses the slot or calls
// ReleaseFinished(), so the last reference to a clip is never dropped there.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "eng/audio/audio_clip.h"

namespace eng {

// Names one playback of a clip. Stale ids (the voice ended, was stopped, or
// its slot was reused) are harmless: queries answer "not playing".
struct VoiceId {
  uint32_t slot = UINT32_MAX;
  uint32_t generation = 0;
  bool valid() const { return slot != UINT32_MAX; }
  bool operator==(const VoiceId&) const = default;
};

struct VoiceSettings {
  float volume = 1.0f;  // 0..1, clamped
  bool loop = false;
  double startSeconds = 0.0;  // position to start from; clamped into the clip
  bool paused = false;        // start paused (position held until resumed)
};

// One consistent reading of a voice.
struct VoiceState {
  bool alive = false;  // playing or paused; false once ended or stopped
  bool paused = false;
  double position = 0;  // seconds into the clip
};

class Mixer {
public:
  // Capacity is fixed here so that mixing never allocates.
  explicit Mixer(int sampleRate = kAudioSampleRate, int maxVoices = 64);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int sampleRate() const { return sampleRate_; }
  int maxVoices() const { return static_cast<int>(voices_.size()); }

  // Starts a voice. Returns an invalid id, with a warning in the log, when
  // the clip is null, has another sample rate than the mixer, or every voice
  // is busy. A start position at or past the end of a non-looping clip makes
  // a voice that has already ended.
  VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings = {});
  // Ends the voice at once.
  void Stop(VoiceId id);
  void StopAll();
  // Pausing holds the position; resuming continues from it.
  void SetPaused(VoiceId id, bool paused);
  void SetVolume(VoiceId id, float volume);
  void SetLoop(VoiceId id, bool loop);
  // Moves a live voice to `seconds` (clamped into the clip; a looping voice
  // wraps). Moving a non-looping voice to its end ends it.
  void Seek(VoiceId id, double seconds);

  VoiceState State(VoiceId id) const;
  // Alive and not paused.
  bool IsPlaying(VoiceId id) const;
  double Position(VoiceId id) const { return State(id).position; }
  int liveVoices() const;

  float masterVolume() const;
  void set_masterVolume(float volume);  // 0..1, clamped

  // Writes `frames` stereo frames (2 * frames floats) of the mix into `out`,
  // overwriting it, and moves every playing voice on by `frames`.
  void Mix(float* out, int frames);
  // Moves every playing voice on by `frames` exactly as Mix() would, without
  // computing sound (the null device uses it to catch up after a long stall).
  void Skip(int64_t frames);
  // Frames mixed or skipped since the mixer was made: the audio clock.
  int64_t framesMixed() const;

  // Main thread: lets go of the clips of voices that have ended.
  void ReleaseFinished();

private:
  enum class VoiceStatus : uint8_t { Free, Live, Ended };
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    const int16_t* data = nullptr;  // clip->data(), cached for the audio thread
    int64_t frames = 0;
    int channels = 1;
    int64_t position = 0;  // next frame to play
    float volume = 1;
    bool loop = false;
    bool paused = false;
    VoiceStatus status = VoiceStatus::Free;
    uint32_t generation = 1;
  };

  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  static void Advance(Voice& v, int64_t frames);
  void MixVoice(Voice& v, float* out, int frames, float masterVolume);

  int sampleRate_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  float masterVolume_ = 1.0f;
  int64_t framesMixed_ = 0;
};

}  // namespace eng
