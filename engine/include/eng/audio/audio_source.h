#pragma once
// AudioSource: a component that plays one clip on the Audio service's mixer
// (clip, volume, loop, mute, start position; Play, Pause, UnPause, Stop)
// plus fire-and-forget one-shots. Not spatial: position in the world does
// not change the sound.
// Lifecycle: disabling the source, or deactivating or destroying its
// object, stops everything it plays (re-enabling does not resume). Playing
// needs the source enabled and its object active.
// Without an installed Audio service, Play and PlayOneShot log one warning
// and play nothing: isPlaying stays false.
// Time runs in real time (the game's time scale does not affect sound).
// Main thread only.
#include <memory>
#include <vector>

#include "eng/audio/audio_clip.h"
#include "eng/audio/mixer.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace eng {

// What an instance of a template inherits (eng/scene/settings.h).
struct AudioSourceSettings {
protected:
  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
};

class AudioSource : public WithSettings<Component, AudioSourceSettings> {
public:
  AudioSource() { wantsUpdates_ = false; }
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Changing the clip stops what the source plays and resets time to 0.
  void set_clip(std::shared_ptr<AudioClip> clip);

  float volume() const { return volume_; }
  // 0..1 (clamped); applies at once to what plays, one-shots included.
  void set_volume(float volume);
  bool loop() const { return loop_; }
  void set_loop(bool loop);
  // Silences the source without stopping it: time goes on.
  bool mute() const { return mute_; }
  void set_mute(bool mute);

  // Playback position in seconds. While stopped it is where the next Play
  // starts (then back to 0); while playing or paused, setting it seeks.
  // Clamped into the clip.
  float time() const;
  void set_time(float seconds);

  // True while the clip (or a one-shot) sounds; false when paused, stopped,
  // ended, or when nothing could be played.
  bool isPlaying() const;
  // Paused by Pause and not yet resumed or stopped.
  bool isPaused() const;

  // Plays the clip from time(); restarts it if it was already playing or paused.
  void Play();
  // Holds the position of what plays (one-shots too).
  void Pause();
  // Continues from where Pause held it.
  void UnPause();
  // Ends what plays; time goes back to 0.
  void Stop();
  // Plays `clip` once at volume * volumeScale beside the main clip. Stopped,
  // paused and silenced with the source; ignores loop and time.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

protected:
  void OnDisable() override;
  void OnDestroy() override;

private:
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  // The mixer the voices were started on, if that service is still installed.
  Mixer* VoiceMixer() const;
  // Non-null when playing is possible now; warns when it is not.
  Mixer* MixerForPlay(const char* what);
  void StopVoices();
  void PruneOneShots();
  float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }

  double startTime_ = 0;  // where the next Play starts
  VoiceId voice_;
  std::vector<OneShot> oneShots_;
  uint32_t serial_ = 0;  // Audio::serial() the voices belong to
};

}  // namespace eng
