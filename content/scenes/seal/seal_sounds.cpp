/*
 * Adds the seal chapter's sounds under the keys that its cut-scene cues and games ask for. Each
 * function serves one step and works on the audio object it is given, so a scene with two steps
 * calls two of them on the same object. Keys that such calls could share go through the helpers
 * that test for the key first.
 */
#include "content/scenes/seal/seal_sounds.h"

#include <string>

#include "content/audio/keyed_sounds.h"
#include "eng/scene/game_object.h"
#include "game/audio/audio_clip_play_data.h"

namespace nautilo::content {

namespace {

// Keys that two steps of one scene share are added once.
void AddClapOnce(eng::Transform& controller) {
  // The rhythm game and the closing film both ask for this key on one audio object; the second
  // request finds it and adds nothing.
  if (!HasKey(controller, "clap")) AddSoundKey(controller, "clap", "Sound/Seal/clap");
}

void AddMusicOnce(eng::Transform& controller) {
  if (!HasKey(controller, "bgm_seal")) AddMusicKey(controller, "bgm_seal", "Sound/BGM/bgm_seal");
}

}  // namespace

void AddSealIntroSounds(eng::Transform& controller) {
  AddMusicOnce(controller);
  AddNarrationKey(controller, "seal_zuri_intro");
}

void AddSealFindSounds(eng::Transform& controller) {
  AddNarrationKey(controller, "seal_zuri_touchfind");
  AddSoundKey(controller, "castle", "Sound/Seal/castle");
  // The two rolls loop until the game stops them.
  AddLoopingSoundKey(controller, "rolling", "Sound/Seal/rolling");
  // A key of its own, so the way back can be started and stopped apart from the way out.
  AddLoopingSoundKey(controller, "rollingback", "Sound/Seal/rollingback");
  AddSoundKey(controller, "jump01", "Sound/Seal/jump01");
  AddSoundKey(controller, "crab", "Sound/Seal/crab_snap");
}

void AddSealJumpSounds(eng::Transform& controller) {
  // The jump scene has its own audio object, so the music is added again here for it.
  AddMusicOnce(controller);
  AddNarrationKey(controller, "seal_zuri_touchjump");
  AddSoundKey(controller, "jump02", "Sound/Seal/jump02");
  AddSoundKey(controller, "runcrab", "Sound/Seal/runcrab");
  AddSoundKey(controller, "sad", "Sound/Seal/sad");
  AddNarrationKey(controller, "seal_zuri_goodjob");
}

void AddSealRhythmSounds(eng::Transform& controller) {
  AddNarrationKey(controller, "seal_zuri_rhythm");
  AddSoundKey(controller, "bounce", "Sound/Seal/bounce");
  AddClapOnce(controller);
  AddSoundKey(controller, "miss", "Sound/Seal/miss");
  AddNarrationKey(controller, "seal_zuri_clap");
}

void AddSealOutroSounds(eng::Transform& controller) {
  AddNarrationKey(controller, "seal_zuri_outro");
  AddClapOnce(controller);
}

}  // namespace nautilo::content
