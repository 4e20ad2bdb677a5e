/*
 * Fills a scene's sound controller with the keys that scene plays, each tied to an asset path or,
 * for narration, given by name alone. Both scenes go through AddMusic, so they share one track
 * under the key "bgm", and each then adds its own narration and effects.
 */
#include "content/scenes/penguin/penguin_sounds.h"

#include "content/audio/keyed_sounds.h"

namespace nautilo::content {

namespace {

void AddMusic(eng::Transform& controller) { AddMusicKey(controller, "bgm", "Sound/BGM/bgm_penguin"); }

}  // namespace

void AddPenguinArrangeSounds(eng::Transform& controller) {
  AddMusic(controller);
  // The dance sound is stored under "ending1" here and under "ending2" in the find scene, so a
  // caller must use the key of its own scene.
  AddSoundKey(controller, "ending1", "Sound/Penguin/dance");
  AddNarrationKey(controller, "penguin_hello");
  AddNarrationKey(controller, "penguin_bubbles");
  AddNarrationKey(controller, "penguin_popit");
  AddNarrationKey(controller, "penguin_finditem");
  AddNarrationKey(controller, "penguin_pickup");
  AddNarrationKey(controller, "penguin_goodjob");
  AddSoundKey(controller, "pop", "Sound/Common/pop");
  AddSoundKey(controller, "move", "Sound/Common/swish");
  // A soft "not there": the item glides back.
  AddSoundKey(controller, "fail", "Sound/Common/fail");
  AddSoundKey(controller, "success", "Sound/Common/success");
}

void AddPenguinFindSounds(eng::Transform& controller) {
  AddMusic(controller);
  AddSoundKey(controller, "ending2", "Sound/Penguin/dance");
  AddNarrationKey(controller, "penguin_kavi_find");
  AddNarrationKey(controller, "penguin_kavi_goodjob");
  AddNarrationKey(controller, "penguin_bye");
  AddSoundKey(controller, "jump", "Sound/Common/jump");
  AddSoundKey(controller, "O", "Sound/Common/sparkle");
}

}  // namespace nautilo::content
