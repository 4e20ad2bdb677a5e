#pragma once
// Audio: the process's one audio service, made by the app (or a test): it
// owns the mixer and the device and is what AudioSource components reach
// through Audio::Current(). Not a sound manager: which sounds play, and at
// what volume, is the game's business.
// Lifetime: constructing installs it as current, destroying uninstalls it
// and stops every sound; only one may be installed at a time. Sources that
// outlive it go silent (their voices belong to the old mixer and are dropped).
// Time base: audio runs in real time. The game's time scale does not slow,
// pause or speed up sound; pause sources explicitly.
// Main thread only (the mixer inside is thread-safe for its device).
#include <cstdint>
#include <memory>

#include "eng/audio/audio_device.h"
#include "eng/audio/mixer.h"
#include "eng/audio/sdl_audio_device.h"

namespace eng {

class Clock;
class NullAudioDevice;

enum class AudioDeviceKind { Sdl, Null };

struct AudioSettings {
  AudioDeviceKind device = AudioDeviceKind::Sdl;
  // When the SDL device cannot be opened (no sound card, no server), fall
  // back to the null device with a warning instead of failing.
  bool fallbackToNull = true;
  int voices = 64;
  float masterVolume = 1.0f;
  int bufferFrames = kDefaultAudioBufferFrames;
  // The real clock the null device follows; null means only explicit
  // NullAudioDevice::Advance calls move time (tests).
  const Clock* clock = nullptr;
};

class Audio {
public:
  // Throws ArgumentError if another Audio is installed; with fallbackToNull
  // off, eng::Error if the SDL device cannot be opened.
  explicit Audio(const AudioSettings& settings = {});
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // The installed service, or nullptr (sources then stay silent).
  static Audio* Current();

  Mixer& mixer() { return *mixer_; }
  AudioDevice& device() { return *device_; }
  // The null device when that is what runs, else nullptr.
  NullAudioDevice* nullDevice() { return nullDevice_; }
  int sampleRate() const { return mixer_->sampleRate(); }

  float masterVolume() const { return mixer_->masterVolume(); }
  void set_masterVolume(float volume) { mixer_->set_masterVolume(volume); }

  // Once per frame, in the frame's first phase: advances the null device by
  // real time and releases clips of sounds that have ended.
  void Update();

  // Changes with every Audio made, so a voice id kept from an earlier
  // service is never taken for one of this one's.
  uint32_t serial() const { return serial_; }

private:
  std::unique_ptr<Mixer> mixer_;
  std::unique_ptr<AudioDevice> device_;  // after the mixer: destroyed first
  NullAudioDevice* nullDevice_ = nullptr;
  uint32_t serial_ = 0;
};

}  // namespace eng
