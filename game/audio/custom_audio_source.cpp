/*
 * Forwards playback calls to an engine audio source held by a cached handle. The setters and Play
 * go through EnsureAud, which finds or adds that source; the getters, Stop, Pause and UnPause use
 * only the cached handle, so without a source they return false, zero or null, or skip the engine
 * call.
 */
#include "game/audio/custom_audio_source.h"

#include "eng/scene/game_object.h"

namespace nautilo {

CustomAudioSource::CustomAudioSource() : index_(_sndId++) {}

void CustomAudioSource::Awake() { EnsureAud(); }

// Tries the cached handle, then a component already on the object, then adds one. An emptied
// handle repeats the search.
eng::AudioSource* CustomAudioSource::EnsureAud() {
  if (eng::AudioSource* aud = aud_.get()) return aud;
  eng::AudioSource* aud = GetComponent<eng::AudioSource>();
  // Made without its engine source (not through the sound manager): add one
  // rather than play nothing.
  if (!aud) aud = gameObject().AddComponent<eng::AudioSource>();
  aud_ = aud;
  return aud;
}

bool CustomAudioSource::IsPlaying() const {
  eng::AudioSource* aud = Aud();
  return aud && aud->isPlaying();
}

bool CustomAudioSource::Loop() const {
  eng::AudioSource* aud = Aud();
  return aud && aud->loop();
}

void CustomAudioSource::SetLoop(bool loop) {
  if (eng::AudioSource* aud = EnsureAud()) aud->set_loop(loop);
}

float CustomAudioSource::Time() const {
  eng::AudioSource* aud = Aud();
  return aud ? aud->time() : 0.0f;
}

void CustomAudioSource::SetTime(float seconds) {
  if (eng::AudioSource* aud = EnsureAud()) aud->set_time(seconds);
}

AudioClipPtr CustomAudioSource::Clip() const {
  eng::AudioSource* aud = Aud();
  return aud ? aud->clip() : nullptr;
}

void CustomAudioSource::set_clip(AudioClipPtr clip) {
  if (eng::AudioSource* aud = EnsureAud()) aud->set_clip(std::move(clip));
}

// The unscaled value is stored so that fades can start from Volume(): with multiplier 0.5,
// SetVolume(0.6) keeps 0.6 and sends 0.3.
void CustomAudioSource::SetVolume(float volume) {
  volume_ = volume;
  if (eng::AudioSource* aud = EnsureAud()) aud->set_volume(volumeMultiplier_ * volume);
}

void CustomAudioSource::Play() {
  if (eng::AudioSource* aud = EnsureAud()) aud->Play();
}

void CustomAudioSource::Stop() {
  if (eng::AudioSource* aud = Aud()) aud->Stop();
}

void CustomAudioSource::Pause() {
  // SoundManager::Update reads this flag to tell a paused sound from a finished one.
  isPause_ = true;
  if (eng::AudioSource* aud = Aud()) aud->Pause();
}

void CustomAudioSource::UnPause() {
  isPause_ = false;
  if (eng::AudioSource* aud = Aud()) aud->UnPause();
}

}  // namespace nautilo
