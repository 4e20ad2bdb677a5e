/*
 * Adds the keyed sounds of the fish chapter to the audio controller passed in, one function per
 * step, and keeps no state of its own. Music, sound effects and narration go through separate
 * helpers; a sound effect names both its key and its clip path, while a narration line is added by
 * its key alone.
 */
#include "content/scenes/fish/fish_sounds.h"

#include "content/audio/keyed_sounds.h"
#include "eng/scene/game_object.h"
#include "game/audio/audio_clip_activator.h"
#include "game/audio/audio_clip_play_data.h"

namespace nautilo::content {

void AddFishCutScene01Sounds(eng::Transform& controller) {
  AddMusicKey(controller, "bgm_fish", "Sound/BGM/bgm_fish");
  // Several chapters' openings play the key "cutscene_1", each its own line:
  // the fish's is spoken from "fish_cutscene_1" under that key.
  AddNarrationKey(controller, "fish_cutscene_1");
  // Relies on the narration just added being the controller's last child, so no other key may be
  // added between the two calls. Object name and activatorKey are changed together to keep them in
  // agreement.
  eng::Transform* line = controller.GetChild(controller.childCount() - 1);
  line->gameObject().set_name("cutscene_1");
  line->gameObject().GetComponent<AudioClipActivator>()->activatorKey = "cutscene_1";
}

void AddFishFind1Sounds(eng::Transform& controller) {
  AddSoundKey(controller, "swimming", "Sound/Fish/swimming");
  AddNarrationKey(controller, "fish_zuri_find");
  AddSoundKey(controller, "fish", "Sound/Fish/fish");
  AddSoundKey(controller, "fishup", "Sound/Fish/fishup");
  AddSoundKey(controller, "finish01", "Sound/Common/success");
  AddNarrationKey(controller, "fish_zuri_finish");
  AddSoundKey(controller, "bubble", "Sound/Common/bubbles");
}

// Repeats the keys "fish" and "bubble" from AddFishFind1Sounds, so the two sets belong under
// different controllers.
void AddFishFind2Sounds(eng::Transform& controller) {
  AddNarrationKey(controller, "fish_zuri_find2");
  // The swim sound runs until the drag rests or ends, which stops it.
  AddLoopingSoundKey(controller, "move", "Sound/Fish/move");
  AddSoundKey(controller, "fail", "Sound/Common/fail");
  AddSoundKey(controller, "fish", "Sound/Fish/fish");
  AddSoundKey(controller, "finish02", "Sound/Common/success");
  AddNarrationKey(controller, "fish_zuri_finish2");
  AddSoundKey(controller, "bubble", "Sound/Common/bubbles");
}

void AddFishPuzzleSounds(eng::Transform& controller) {
  AddNarrationKey(controller, "fish_zuri_puzzle");
  AddSoundKey(controller, "snap", "Sound/Fish/snap");
  AddSoundKey(controller, "finish03", "Sound/Common/success");
  AddNarrationKey(controller, "fish_zuri_puzzle_done");
}

void AddFishCutScene02Sounds(eng::Transform& controller) { AddNarrationKey(controller, "fish_zuri_bye"); }

}  // namespace nautilo::content
