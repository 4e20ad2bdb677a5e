#pragma once
// Builders' helpers for a scene's keyed sounds: each adds one
// AudioClipActivator (with its picker) under the scene's AudioController
// object. Clips are loaded by resource path when the scene is built; a
// missing clip is an error naming the path (the content checker catches
// those before they ship).
#include <string>

#include "eng/scene/transform.h"
#include "game/audio/audio_clip_play_data.h"

namespace nautilo::content {

// The music of the title and the lobby ("bgm_main").
inline constexpr const char* kMainMusicPath = "Sound/BGM/bgm_main";

// The scene's AudioController, on an object of that name; its transform is
// where the keys go.
eng::Transform& CreateAudioController();

// Whether `controller` already holds the key `activatorKey` (keys that more
// than one step of a scene plays are added once).
bool HasKey(const eng::Transform& controller, const std::string& activatorKey);

// An effect (or music) key playing one clip.
void AddSoundKey(eng::Transform& controller, const std::string& activatorKey, const std::string& clipPath,
                 const AudioClipPlayData& data = {});
// An effect key whose clip loops until the key is stopped.
void AddLoopingSoundKey(eng::Transform& controller, const std::string& activatorKey, const std::string& clipPath);
// A music key: the clip plays looping as the scene's music (cross-faded).
void AddMusicKey(eng::Transform& controller, const std::string& activatorKey, const std::string& clipPath);
// A narration key: the clip of the current language, from the narration bake
// ("Voice/<key>_ko", "Voice/<key>_en"), on the "narration" track so a new
// line replaces the one still speaking.
void AddNarrationKey(eng::Transform& controller, const std::string& activatorKey);

// The keys the ready-and-go display plays: "crab_readygo1", "crab_readygo2"
// and "start". Scenes that show it call this on their AudioController.
void AddReadyGoSounds(eng::Transform& controller);

}  // namespace nautilo::content
