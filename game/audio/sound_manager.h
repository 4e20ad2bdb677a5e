#pragma once
// SoundManager: the one place where sound is played. One looping music
// source with cross-fades, free effect sources (each plays once or loops on
// its own) and named tracks (queues: one sound at a time, a new one can
// interrupt or wait). Volumes and mute switches live in memory only: every
// run starts at 0.7 with nothing muted.
// Not a mixer: sounds are engine AudioSources on child objects of the
// manager's object, so they survive scene changes until they end or are
// stopped. Music fades run on game time and stand still at time scale 0.
// Reached through PersistentSingleton<SoundManager>::Instance() (made on
// first use, lives for the run). Main thread only.
#include <map>
#include <string>
#include <vector>

#include "eng/scene/object.h"
#include "eng/task/task.h"
#include "game/audio/audio_track.h"
#include "game/audio/custom_audio_source.h"
#include "game/core/singleton.h"

namespace nautilo {

class SoundManager : public PersistentSingleton<SoundManager> {
public:
  // Duration of every music fade, in seconds of game time.
  static constexpr float DEFAULT_FADE_VOLUME_TIME = 0.5f;

  // While false, PlaySound/AppendSound return -1 and PlayBGM does nothing.
  bool isPlayable = false;
  // Key of the music last started through an audio controller; empty until then.
  std::string bgmKey;

  // Plays an effect: free with an empty track name; on a named track it
  // replaces whatever that track holds. Returns the source's Index, or -1.
  int PlaySound(const AudioClipPtr& clip, float volumeMultiplier, bool isLoop, float startTime,
                const std::string& trackName);
  // Queues an effect at the end of a track (it plays at once when the track
  // is new or empty). Returns the source's Index, or -1.
  int AppendSound(const AudioClipPtr& clip, float volumeMultiplier, bool isLoop, float startTime,
                  const std::string& trackName);

  // Cross-fades the music to `clip` (fade out, switch, fade in).
  void PlayBGM(const AudioClipPtr& clip);
  // Fades the music to silence; the clip keeps running.
  void StopBGM();
  void PauseBGM();
  void ResumeBGM();

  // Stops and removes every free and track source; the music is untouched.
  // The emptied tracks are dropped on the next frame.
  void StopAllSounds();
  // Stops and removes the free source with this index; tracks are not searched.
  void StopSoundByIndex(int sndId);
  void PauseAllSounds();
  void ResumeAllSounds();

  // A volume above zero also clears the mute flag. Setting a volume ends any
  // music fade still running, so the explicit value stays.
  void SetBGMVolume(float volume);
  void SetSoundVolume(float volume);
  void MuteBGM();
  void UnMuteBGM();
  void MuteSound();
  void UnMuteSound();

  float BgmVolume() const { return bgmVolume_; }
  float SoundVolume() const { return soundVolume_; }
  bool IsMuteBgm() const { return isMuteBgm_; }
  bool IsMuteSound() const { return isMuteSound_; }

  // The track, or nullptr. Valid until the tracks change (next frame or next call).
  AudioTrack* GetTrackByNameOrNull(const std::string& trackName);
  // A new source on a child object of the manager: multiplier and clip set,
  // named `audObjName` (or its Index when that is empty). Not playing.
  CustomAudioSource* CreateCustomAudioSource(const AudioClipPtr& clip, float volumeMultiplier,
                                             const std::string& audObjName);

  // The free sources, oldest first (some may already be finished).
  const std::vector<eng::Handle<CustomAudioSource>>& AudioList() const { return audioList; }
  int TrackCount() const { return static_cast<int>(audioTracks.size()); }
  // The music source.
  CustomAudioSource* BgmAud() const { return bgmAud.get(); }

protected:
  void OnCreate() override;
  void Update() override;

private:
  CustomAudioSource* CreatePlayableSource(const AudioClipPtr& clip, float volumeMultiplier, bool isLoop,
                                          float startTime, const std::string& trackName);
  static void StopAndDestroy(const eng::Handle<CustomAudioSource>& source);

  eng::Task CPlayBGM(AudioClipPtr clip);
  // Moves the source's volume from `start` to `target` over `duration` seconds.
  eng::Task CFadeVolume(eng::Handle<CustomAudioSource> source, float start, float target, float duration);

  std::vector<eng::Handle<CustomAudioSource>> audioList;
  std::map<std::string, AudioTrack, std::less<>> audioTracks;
  eng::Handle<CustomAudioSource> bgmAud;

  float bgmVolume_ = 0.7f;
  float soundVolume_ = 0.7f;
  bool isMuteBgm_ = false;
  bool isMuteSound_ = false;
  float tempBgmVolume = 0.7f;
  float tempSoundVolume = 0.7f;
  // Moves on at every explicit music volume; a music fade started before
  // the change stops writing.
  int bgmVolumeSerial_ = 0;
};

}  // namespace nautilo
