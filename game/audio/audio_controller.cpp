/*
 * Collects a scene's activators and turns string keys into calls on them. Activators join through
 * OnCreate or, when created later, through AddActivator. Play, append and stop requests by key go
 * through RequireClip, which throws for an unknown key, and the activator then talks to the sound
 * manager. The current music key is kept on that manager, not here.
 */
#include "game/audio/audio_controller.h"

#include <algorithm>

#include "eng/core/error.h"
#include "eng/core/log.h"
#include "eng/scene/contain.h"
#include "eng/scene/game_object.h"
#include "game/audio/sound_manager.h"

namespace nautilo {

void AudioController::OnCreate() {
  for (AudioClipActivator* activator : gameObject().GetComponentsInChildren<AudioClipActivator>(false))
    audioClips.emplace_back(activator);
}

void AudioController::AddActivator(AudioClipActivator* activator) {
  // A duplicate controller is removing itself: the registered one collects.
  if (!activator || !IsRegisteredInstance()) return;
  // The same activator can arrive both from OnCreate and from its own Awake, so it is compared by
  // handle and listed once.
  eng::Handle<AudioClipActivator> handle(activator);
  if (std::find(audioClips.begin(), audioClips.end(), handle) == audioClips.end()) audioClips.push_back(handle);
}

AudioClipActivator* AudioController::GetClipByKey(const std::string& activatorKey) const {
  // Entries are never removed from the list, so a handle may yield null here and is skipped.
  for (const auto& handle : audioClips)
    if (AudioClipActivator* activator = handle.get(); activator && activator->activatorKey == activatorKey)
      return activator;
  return nullptr;
}

AudioClipActivator& AudioController::RequireClip(const std::string& activatorKey) const {
  AudioClipActivator* activator = GetClipByKey(activatorKey);
  if (!activator) throw eng::MissingKeyError("audio key of the AudioController on \"" + name() + "\"", activatorKey);
  return *activator;
}

AudioClipPtr AudioController::PlayClipByKeyFor(const eng::Component& caller, std::string_view callerType,
                                               const std::string& activatorKey) {
  AudioController* audio = Instance();
  if (!audio) {
    eng::Log::Error(std::string(callerType) + " on '" + caller.gameObject().name() +
                    "': the scene has no AudioController; \"" + activatorKey + "\" is not played");
    return nullptr;
  }
  // Stays null if the key lookup or the picker throws inside Contain, and the caller then gets
  // null.
  AudioClipPtr played;
  eng::Contain("playing \"" + activatorKey + "\"", &caller, [&] { played = audio->PlayClipByKey(activatorKey); });
  return played;
}

AudioClipPtr AudioController::PlayClipByKey(const std::string& activatorKey) {
  AudioClipActivator& activator = RequireClip(activatorKey);
  // Pick first: a picker that fails must not leave a key recorded for music
  // that never started.
  AudioClipPtr clip = activator.GetClip();
  if (activator.clipData.type == EAudioClipType::Music) SoundManager::Instance()->bgmKey = activatorKey;
  // Hands over the clip picked above. The overload without arguments would ask the picker again
  // and might play a different clip from the one returned.
  activator.PlayClip(clip);
  return clip;
}

void AudioController::AppendClipByKey(const std::string& activatorKey) { RequireClip(activatorKey).AppendClip(); }

void AudioController::StopClipByKey(const std::string& activatorKey) { RequireClip(activatorKey).StopClip(); }

std::string AudioController::CurrentBGMKey() const { return SoundManager::Instance()->bgmKey; }

// These calls go straight to the shared sound manager without consulting audioClips, so they are
// not limited to this controller's activators.
void AudioController::StopBGM() { SoundManager::Instance()->StopBGM(); }
void AudioController::StopAllClips() { SoundManager::Instance()->StopAllSounds(); }
void AudioController::PauseBGM() { SoundManager::Instance()->PauseBGM(); }
void AudioController::PauseAllClips() { SoundManager::Instance()->PauseAllSounds(); }
void AudioController::ResumeBGM() { SoundManager::Instance()->ResumeBGM(); }
void AudioController::ResumeAllClips() { SoundManager::Instance()->ResumeAllSounds(); }

}  // namespace nautilo
