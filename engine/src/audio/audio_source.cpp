/*
 * Plays sounds for a game object through the current Audio service's mixer. A source tracks one
 * main voice for its clip and a list of one-shot voices, all tied by serial_ to the service that
 * created them. Play and PlayOneShot go through MixerForPlay, which adopts a new service; the
 * other methods go through VoiceMixer, which yields null once that service is gone, so stale voice
 * ids never reach a different mixer.
 */
#include "eng/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "audio/missing_audio_warning.h"
#include "eng/audio/audio.h"
#include "eng/core/log.h"
#include "eng/scene/game_object.h"

namespace eng {
namespace {
float Clamp01(float v) { return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f; }  // NaN -> 0
}  // namespace

AudioSource::~AudioSource() {
  // Normally OnDisable has stopped everything; this covers a source freed
  // without its lifecycle having run.
  StopVoices();
}

Mixer* AudioSource::VoiceMixer() const {
  Audio* audio = Audio::Current();
  return audio && audio->serial() == serial_ ? &audio->mixer() : nullptr;
}

// Returns null, after a warning where one is due, if nothing may play. On success serial_ matches
// the current service, so VoiceMixer will find the same mixer afterwards.
Mixer* AudioSource::MixerForPlay(const char* what) {
  if (!isActiveAndEnabled()) {
    Log::Warning(std::string("AudioSource on \"") + gameObject().name() + "\": " + what +
                 " on a disabled source or an inactive object does nothing");
    return nullptr;
  }
  Audio* audio = Audio::Current();
  if (!audio) {
    if (audio_detail::TakeMissingAudioWarning())
      Log::Warning("AudioSource: no Audio service is installed, so sources play nothing");
    return nullptr;
  }
  if (audio->serial() != serial_) {
    // Voices of an earlier service died with its mixer.
    voice_ = {};
    oneShots_.clear();
    serial_ = audio->serial();
  }
  return &audio->mixer();
}

void AudioSource::StopVoices() {
  if (Mixer* m = VoiceMixer()) {
    m->Stop(voice_);
    for (const OneShot& s : oneShots_) m->Stop(s.voice);
  }
  voice_ = {};
  oneShots_.clear();
}

// Without a matching mixer the whole list is dropped, since none of its voices can still exist.
void AudioSource::PruneOneShots() {
  Mixer* m = VoiceMixer();
  std::erase_if(oneShots_, [&](const OneShot& s) { return !m || !m->State(s.voice).alive; });
}

// Setting the same clip again leaves playback running. A different clip stops the main voice and
// clears the stored start time, but one-shots play on.
void AudioSource::set_clip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  if (Mixer* m = VoiceMixer()) m->Stop(voice_);
  voice_ = {};
  startTime_ = 0;
  clip_ = std::move(clip);
}

void AudioSource::set_volume(float volume) {
  volume_ = Clamp01(volume);
  if (Mixer* m = VoiceMixer()) {
    m->SetVolume(voice_, EffectiveVolume());
    // Each one-shot keeps its own scale, so it is recomputed from the source's volume: at an
    // effective 0.5, a scale of 0.5 gives 0.25.
    for (const OneShot& s : oneShots_) m->SetVolume(s.voice, EffectiveVolume() * s.scale);
  }
}

void AudioSource::set_mute(bool mute) {
  mute_ = mute;
  // Goes through set_volume to push the new effective volume to the voices already sounding.
  set_volume(volume_);
}

void AudioSource::set_loop(bool loop) {
  loop_ = loop;
  if (Mixer* m = VoiceMixer()) m->SetLoop(voice_, loop);
}

// Reports the main voice's position while it is alive, paused or not; otherwise the point where
// the next Play will start.
float AudioSource::time() const {
  if (Mixer* m = VoiceMixer()) {
    VoiceState s = m->State(voice_);
    if (s.alive) return static_cast<float>(s.position);
  }
  return static_cast<float>(startTime_);
}

void AudioSource::set_time(float seconds) {
  double length = clip_ ? clip_->length() : 0.0;
  // Without a clip the length is 0, so any time becomes 0. The finite check comes first because
  // std::clamp would pass NaN through.
  double t = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, length) : 0.0;
  if (Mixer* m = VoiceMixer(); m && m->State(voice_).alive) {
    m->Seek(voice_, t);
    return;
  }
  startTime_ = t;
}

// Counts one-shots as well as the main voice; paused voices do not count.
bool AudioSource::isPlaying() const {
  Mixer* m = VoiceMixer();
  if (!m) return false;
  if (m->IsPlaying(voice_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) { return m->IsPlaying(s.voice); });
}

bool AudioSource::isPaused() const {
  Mixer* m = VoiceMixer();
  if (!m) return false;
  VoiceState s = m->State(voice_);
  return s.alive && s.paused;
}

void AudioSource::Play() {
  Mixer* m = MixerForPlay("Play");
  if (!m) return;
  m->Stop(voice_);
  voice_ = {};
  double start = startTime_;
  // The start time serves a single Play. It is cleared before the clip check, so a Play without a
  // clip uses it up too.
  startTime_ = 0;
  if (!clip_) return;  // nothing to play; isPlaying stays false
  VoiceSettings settings;
  settings.volume = EffectiveVolume();
  settings.loop = loop_;
  settings.startSeconds = start;
  voice_ = m->Play(clip_, settings);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  Mixer* m = MixerForPlay("PlayOneShot");
  if (!m || !clip) return;
  // Finished one-shots are removed here, which keeps the list from growing with each sound played.
  PruneOneShots();
  float scale = Clamp01(volumeScale);
  VoiceSettings settings;
  settings.volume = EffectiveVolume() * scale;
  VoiceId id = m->Play(std::move(clip), settings);
  // No id comes back when the mixer refuses the clip or has no free voice, and then there is
  // nothing to track.
  if (id.valid()) oneShots_.push_back({id, scale});
}

void AudioSource::Pause() {
  if (Mixer* m = VoiceMixer()) {
    m->SetPaused(voice_, true);
    for (const OneShot& s : oneShots_) m->SetPaused(s.voice, true);
  }
}

void AudioSource::UnPause() {
  if (Mixer* m = VoiceMixer()) {
    m->SetPaused(voice_, false);
    for (const OneShot& s : oneShots_) m->SetPaused(s.voice, false);
  }
}

void AudioSource::Stop() {
  StopVoices();
  startTime_ = 0;
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace eng
