#pragma once
// CustomAudioSource: one sound of the sound manager. It sits on its own
// object beside an engine AudioSource (`Aud`) and adds what the manager
// needs: a unique index, the track it belongs to, a per-sound volume factor
// and a pause flag that survives the engine source's own state.
// Not a mixer channel of its own: volume, loop, time and clip are the engine
// source's. Made by SoundManager::CreateCustomAudioSource; the manager
// destroys it when it finishes or is stopped.
// Main thread only.
#include <memory>
#include <string>

#include "eng/audio/audio_clip.h"
#include "eng/audio/audio_source.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "game/core/run_long.h"

namespace nautilo {

using AudioClipPtr = std::shared_ptr<eng::AudioClip>;

class CustomAudioSource : public eng::Component {
public:
  // The next index to hand out; never reused in a run.
  static inline RunLong<int> _sndId{0};

  // Takes its Index at construction, so every source ever made has its own.
  CustomAudioSource();

  int Index() const { return index_; }
  // The track this source belongs to; empty for a free source.
  const std::string& TrackName() const { return trackName_; }
  void SetTrackName(std::string trackName) { trackName_ = std::move(trackName); }
  // The last volume given to SetVolume, before the multiplier.
  float Volume() const { return volume_; }
  // Set by Pause, cleared by UnPause.
  bool IsPause() const { return isPause_; }
  float VolumeMultiplier() const { return volumeMultiplier_; }

  // The engine source beside it (nullptr if someone destroyed it).
  eng::AudioSource* Aud() const { return aud_.get(); }

  // Passed straight to the engine source.
  bool IsPlaying() const;
  bool Loop() const;
  void SetLoop(bool loop);
  // Playback position in seconds (while stopped: where the next Play starts).
  float Time() const;
  void SetTime(float seconds);
  AudioClipPtr Clip() const;
  void set_clip(AudioClipPtr clip);

  void Initialize(float volumeMultiplier) { volumeMultiplier_ = volumeMultiplier; }
  // Source volume = multiplier x volume; remembers `volume`.
  void SetVolume(float volume);
  void Play();
  void Stop();
  void Pause();
  void UnPause();

protected:
  void Awake() override;

private:
  eng::AudioSource* EnsureAud();

  int index_;
  std::string trackName_;
  float volume_ = 1.0f;
  bool isPause_ = false;
  float volumeMultiplier_ = 1.0f;
  eng::Handle<eng::AudioSource> aud_;
};

}  // namespace nautilo
