#include "game/audio/audio_clip_activator.h"

#include "eng/scene/game_object.h"
#include "game/audio/audio_controller.h"
#include "game/audio/sound_manager.h"

namespace nautilo {

void AudioClipActivator::Awake() {
  // A picker added before this activator found nobody to register with.
  if (!clipPicker) clipPicker = GetComponent<AudioClipPicker>();
  // Scenes are built object by object, so the controller above may have
  // been created before this activator existed.
  if (auto* controller = GetComponentInParent<AudioController>(true)) controller->AddActivator(this);
}

AudioClipPtr AudioClipActivator::GetClip() {
  if (AudioClipPicker* picker = clipPicker.get()) return picker->GetAudioClip();
  return clip;
}

void AudioClipActivator::PlayClip() { PlayClip(GetClip()); }

void AudioClipActivator::PlayClip(const AudioClipPtr& playClip) {
  SoundManager* sound = SoundManager::Instance();
  if (clipData.type == EAudioClipType::Music) {
    sound->PlayBGM(playClip);
    return;
  }
  if (!clipData.trackName.empty() && clipData.dontPlaySameTrack) {
    const AudioTrack* track = sound->GetTrackByNameOrNull(clipData.trackName);
    if (track && track->AudioCount() > 0) return;
  }
  const int index = sound->PlaySound(playClip, clipData.volume, clipData.loop, 0.0f, clipData.trackName);
  if (index < 0) return;  // the manager is not playable: nothing to stop later
  soundIndexes.push_back(index);
  if (clipData.loop) looping = true;
}

void AudioClipActivator::AppendClip() {
  SoundManager::Instance()->AppendSound(GetClip(), clipData.volume, clipData.loop, 0.0f, clipData.trackName);
}

void AudioClipActivator::StopClip() {
  SoundManager* sound = SoundManager::Instance();
  for (int index : soundIndexes) sound->StopSoundByIndex(index);
  soundIndexes.clear();
  looping = false;
}

}  // namespace nautilo
