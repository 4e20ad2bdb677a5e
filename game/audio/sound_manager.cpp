/*
 * Keeps sounds in three places: the music source made in OnCreate, a list of free sources, and a
 * map of named queues. PlaySound and AppendSound build a source through CreatePlayableSource and
 * file it; Update later removes the finished ones and starts the next in each queue. The music
 * source is in neither collection, so that cleanup never reaches it; its volume is moved by
 * CFadeVolume tasks, which SetBGMVolume cancels through bgmVolumeSerial_. Sources are held by
 * handle, so one destroyed elsewhere is skipped or dropped.
 */
#include "game/audio/sound_manager.h"

#include <limits>

#include "eng/core/time.h"
#include "eng/scene/game_object.h"
#include "eng/scene/world.h"

namespace nautilo {

namespace {

// "Above the smallest positive float": any volume that is not zero.
bool IsAudible(float volume) { return volume > std::numeric_limits<float>::denorm_min(); }

}  // namespace

void SoundManager::OnCreate() {
  isPlayable = true;
  // Made without a clip, which is how CPlayBGM knows that there is no music to fade out yet.
  CustomAudioSource* bgm = CreateCustomAudioSource(nullptr, 1.0f, "BGM Aud");
  bgm->SetVolume(bgmVolume_);
  bgm->SetLoop(true);
  bgmAud = bgm;
}

CustomAudioSource* SoundManager::CreateCustomAudioSource(const AudioClipPtr& clip, float volumeMultiplier,
                                                         const std::string& audObjName) {
  eng::GameObject* go = eng::GameObject::Create("Aud", &transform());
  // Added before CustomAudioSource so that its EnsureAud finds this one instead of adding a
  // second.
  go->AddComponent<eng::AudioSource>();
  auto* source = go->AddComponent<CustomAudioSource>();
  source->Initialize(volumeMultiplier);
  source->set_clip(clip);
  go->set_name(audObjName.empty() ? std::to_string(source->Index()) : audObjName);
  return source;
}

CustomAudioSource* SoundManager::CreatePlayableSource(const AudioClipPtr& clip, float volumeMultiplier, bool isLoop,
                                                      float startTime, const std::string& trackName) {
  CustomAudioSource* source = CreateCustomAudioSource(clip, volumeMultiplier, "");
  // Must follow the multiplier set during creation, because the product is computed only inside
  // SetVolume: 0.7 with multiplier 0.5 gives 0.35.
  source->SetVolume(soundVolume_);
  source->SetLoop(isLoop);
  source->SetTime(startTime);
  source->SetTrackName(trackName);
  return source;
}

// Leaves the handle in its container; callers erase or clear the entry themselves.
void SoundManager::StopAndDestroy(const eng::Handle<CustomAudioSource>& handle) {
  CustomAudioSource* source = handle.get();
  if (!source) return;
  source->Stop();
  eng::Destroy(&source->gameObject());
}

int SoundManager::PlaySound(const AudioClipPtr& clip, float volumeMultiplier, bool isLoop, float startTime,
                            const std::string& trackName) {
  if (!isPlayable) return -1;
  CustomAudioSource* source = CreatePlayableSource(clip, volumeMultiplier, isLoop, startTime, trackName);
  if (trackName.empty()) {
    audioList.emplace_back(source);
  } else if (auto it = audioTracks.find(trackName); it != audioTracks.end()) {
    // Sounds still waiting in the queue go too, not just the one playing.
    for (const auto& old : it->second.audios) StopAndDestroy(old);
    it->second.audios.clear();
    it->second.audios.emplace_back(source);
  } else {
    audioTracks[trackName].audios.emplace_back(source);
  }
  source->Play();
  return source->Index();
}

int SoundManager::AppendSound(const AudioClipPtr& clip, float volumeMultiplier, bool isLoop, float startTime,
                              const std::string& trackName) {
  if (!isPlayable) return -1;
  CustomAudioSource* source = CreatePlayableSource(clip, volumeMultiplier, isLoop, startTime, trackName);
  auto it = audioTracks.find(trackName);
  if (it != audioTracks.end() && !it->second.audios.empty()) {
    it->second.audios.emplace_back(source);  // waits for the ones before it
    return source->Index();
  }
  // A new track, or one emptied (by StopAllSounds) and not yet dropped: the
  // queue's head would count as finished at the next frame without ever
  // sounding, so it plays now.
  audioTracks[trackName].audios.emplace_back(source);
  source->Play();
  return source->Index();
}

void SoundManager::Update() {
  // Runs backwards so that an erase shifts only entries already visited.
  for (size_t i = audioList.size(); i-- > 0;) {
    CustomAudioSource* source = audioList[i].get();
    if (!source) {
      audioList.erase(audioList.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // A source without a clip never sounds, looping or not: it is done.
    const bool finished = !source->IsPause() && !source->IsPlaying() && (!source->Loop() || !source->Clip());
    if (finished) {
      eng::Destroy(&source->gameObject());
      audioList.erase(audioList.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  for (auto it = audioTracks.begin(); it != audioTracks.end();) {
    auto& queue = it->second.audios;
    // A queue that lost its last source below is dropped here on the following frame.
    if (queue.empty()) {
      it = audioTracks.erase(it);
      continue;
    }
    CustomAudioSource* first = queue.front().get();
    // A paused head holds up its queue. A destroyed head counts as finished, so a dead entry costs
    // one frame and the queue still moves on.
    if (!first || (!first->IsPlaying() && !first->IsPause())) {
      if (queue.size() > 1)
        if (CustomAudioSource* next = queue[1].get()) next->Play();
      if (first) eng::Destroy(&first->gameObject());
      queue.erase(queue.begin());
    }
    ++it;
  }
}

void SoundManager::StopAllSounds() {
  for (const auto& source : audioList) StopAndDestroy(source);
  audioList.clear();
  for (auto& [name, track] : audioTracks) {
    for (const auto& source : track.audios) StopAndDestroy(source);
    track.audios.clear();
  }
}

void SoundManager::StopSoundByIndex(int sndId) {
  for (auto it = audioList.begin(); it != audioList.end(); ++it) {
    CustomAudioSource* source = it->get();
    if (source && source->Index() == sndId) {
      // Stopping comes before the erase, which would invalidate the iterator. Indices are unique,
      // so the search can end here.
      StopAndDestroy(*it);
      audioList.erase(it);
      return;
    }
  }
}

void SoundManager::PauseAllSounds() {
  for (const auto& source : audioList)
    if (CustomAudioSource* s = source.get()) s->Pause();
  // Waiting sounds get the pause flag as well, not only the head of each queue.
  for (auto& [name, track] : audioTracks)
    for (const auto& source : track.audios)
      if (CustomAudioSource* s = source.get()) s->Pause();
}

void SoundManager::ResumeAllSounds() {
  for (const auto& source : audioList)
    if (CustomAudioSource* s = source.get()) s->UnPause();
  for (auto& [name, track] : audioTracks)
    for (const auto& source : track.audios)
      if (CustomAudioSource* s = source.get()) s->UnPause();
}

void SoundManager::PlayBGM(const AudioClipPtr& clip) {
  if (!isPlayable) return;
  StartTask(CPlayBGM(clip));
}

// bgmVolume_ stays as it was, so the next PlayBGM knows which level to fade back up to.
void SoundManager::StopBGM() {
  CustomAudioSource* bgm = bgmAud.get();
  if (!bgm) return;
  StartTask(CFadeVolume(bgmAud, bgm->Volume(), 0.0f, DEFAULT_FADE_VOLUME_TIME));
}

void SoundManager::PauseBGM() {
  if (CustomAudioSource* bgm = bgmAud.get()) bgm->Pause();
}

void SoundManager::ResumeBGM() {
  if (CustomAudioSource* bgm = bgmAud.get()) bgm->UnPause();
}

// The handle is tested again after the fade-out because the source may be destroyed during the
// wait. The fade-in reads bgmVolume_ only then: if SetBGMVolume was called meanwhile, the fade-out
// has ended early, the source already has the new volume, and the fade-in finishes on its first
// step.
eng::Task SoundManager::CPlayBGM(AudioClipPtr clip) {
  if (!bgmAud) co_return;
  if (bgmAud->Clip()) co_await CFadeVolume(bgmAud, bgmAud->Volume(), 0.0f, DEFAULT_FADE_VOLUME_TIME);
  if (!bgmAud) co_return;
  bgmAud->Stop();  // so the clip starts from its beginning, even when it is the same one
  bgmAud->set_clip(clip);
  bgmAud->Play();
  co_await CFadeVolume(bgmAud, bgmAud->Volume(), bgmVolume_, DEFAULT_FADE_VOLUME_TIME);
}

eng::Task SoundManager::CFadeVolume(eng::Handle<CustomAudioSource> source, float start, float target, float duration) {
  const bool music = source == bgmAud;
  const int serial = bgmVolumeSerial_;
  // From 0.7 to 0 in 0.5 seconds this is -1.4 per second, so a frame of 0.1 seconds lowers the
  // volume by 0.14.
  const float speed = duration > 0 ? (target - start) / duration : 0.0f;
  float previous = start;
  while (true) {
    if (music && serial != bgmVolumeSerial_) co_return;  // an explicit volume was set since
    CustomAudioSource* s = source.get();
    if (!s) co_return;
    const float next = previous + speed * eng::Time::deltaTime();
    // The product is zero or negative once the step reaches or passes the target, in either
    // direction. Writing the target itself then avoids overshoot. Equal start and target also end
    // here at once, while a zero delta time keeps the fade waiting.
    if (duration <= 0 || (target - previous) * (target - next) <= 0) {
      s->SetVolume(target);
      co_return;
    }
    s->SetVolume(next);
    previous = next;
    co_await eng::NextFrame{};
  }
}

void SoundManager::SetBGMVolume(float volume) {
  if (isMuteBgm_ && IsAudible(volume)) isMuteBgm_ = false;
  bgmVolume_ = volume;
  // Changed before the volume is written, so a running music fade sees a new number at its next
  // step and leaves this value alone.
  ++bgmVolumeSerial_;
  if (CustomAudioSource* bgm = bgmAud.get()) bgm->SetVolume(volume);
}

void SoundManager::SetSoundVolume(float volume) {
  if (isMuteSound_ && IsAudible(volume)) isMuteSound_ = false;
  soundVolume_ = volume;
  for (const auto& source : audioList)
    if (CustomAudioSource* s = source.get()) s->SetVolume(volume);
  // Queued sounds are updated too; otherwise they would start later at the old volume.
  for (auto& [name, track] : audioTracks)
    for (const auto& source : track.audios)
      if (CustomAudioSource* s = source.get()) s->SetVolume(volume);
}

// A second mute without an unmute keeps the volume saved by the first: the
// current one is already 0, and saving it would make the unmute silent.
void SoundManager::MuteBGM() {
  if (!isMuteBgm_) tempBgmVolume = bgmVolume_;
  SetBGMVolume(0);
  // Set after the volume call, which leaves the flag alone when given 0.
  isMuteBgm_ = true;
}

void SoundManager::UnMuteBGM() {
  // Cleared explicitly because SetBGMVolume does so only for a volume above zero; a saved volume
  // of 0 would leave the flag set.
  isMuteBgm_ = false;
  SetBGMVolume(tempBgmVolume);
}

void SoundManager::MuteSound() {
  if (!isMuteSound_) tempSoundVolume = soundVolume_;
  SetSoundVolume(0);
  isMuteSound_ = true;
}

void SoundManager::UnMuteSound() {
  isMuteSound_ = false;
  SetSoundVolume(tempSoundVolume);
}

// Uses find rather than the index operator, so asking for an unknown name does not create a track.
AudioTrack* SoundManager::GetTrackByNameOrNull(const std::string& trackName) {
  auto it = audioTracks.find(trackName);
  return it == audioTracks.end() ? nullptr : &it->second;
}

}  // namespace nautilo
