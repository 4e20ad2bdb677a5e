/*
 * Gives each sound key a child object of its own under the controller's transform, with the key as
 * both object name and activatorKey. The music and looping variants only prepare play data and
 * pass it on to AddSoundKey; narration keys instead get a picker that holds one clip per language.
 * The controller has to exist first, since the adders hang their keys under the transform they are
 * given.
 */
#include "content/audio/keyed_sounds.h"

#include "eng/audio/audio_clip.h"
#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"
#include "game/audio/audio_clip_activator.h"
#include "game/audio/audio_controller.h"
#include "game/audio/pick_audio_clip_random_by_language.h"

namespace nautilo::content {

namespace {
// The object name must stay equal to the key, because HasKey finds keys by that name.
AudioClipActivator* NewActivator(eng::Transform& controller, const std::string& key) {
  eng::GameObject* go = eng::GameObject::Create(key, &controller);
  auto* activator = go->AddComponent<AudioClipActivator>();
  activator->activatorKey = key;
  return activator;
}
}  // namespace

eng::Transform& CreateAudioController() {
  eng::GameObject* go = eng::GameObject::Create("AudioController");
  go->AddComponent<AudioController>();
  return go->transform();
}

void AddMusicKey(eng::Transform& controller, const std::string& activatorKey, const std::string& clipPath) {
  AudioClipPlayData music;
  music.type = EAudioClipType::Music;
  music.loop = true;
  AddSoundKey(controller, activatorKey, clipPath, music);
}

// Looks through the direct children by name. The adders do not ask this themselves, so adding a
// key twice makes two children; callers that may repeat a key check here first.
bool HasKey(const eng::Transform& controller, const std::string& activatorKey) {
  for (int i = 0; i < controller.childCount(); ++i)
    if (controller.GetChild(i)->gameObject().name() == activatorKey) return true;
  return false;
}

void AddSoundKey(eng::Transform& controller, const std::string& activatorKey, const std::string& clipPath,
                 const AudioClipPlayData& data) {
  AudioClipActivator* activator = NewActivator(controller, activatorKey);
  activator->clip = eng::Resources::Load<eng::AudioClip>(clipPath);
  activator->clipData = data;
}

void AddLoopingSoundKey(eng::Transform& controller, const std::string& activatorKey, const std::string& clipPath) {
  AudioClipPlayData looping;
  looping.loop = true;
  AddSoundKey(controller, activatorKey, clipPath, looping);
}

void AddNarrationKey(eng::Transform& controller, const std::string& activatorKey) {
  AudioClipActivator* activator = NewActivator(controller, activatorKey);
  // The activator's own clip stays unset: the clips go to the picker below.
  activator->clipData.trackName = "narration";
  auto* picker = activator->gameObject().AddComponent<PickAudioClipRandomByLanguage>();
  picker->korClips.push_back(eng::Resources::Load<eng::AudioClip>("Voice/" + activatorKey + "_ko"));
  picker->engClips.push_back(eng::Resources::Load<eng::AudioClip>("Voice/" + activatorKey + "_en"));
}

void AddReadyGoSounds(eng::Transform& controller) {
  AddNarrationKey(controller, "crab_readygo1");
  AddNarrationKey(controller, "crab_readygo2");
  AddSoundKey(controller, "start", "Sound/Common/appear");
}

}  // namespace nautilo::content
