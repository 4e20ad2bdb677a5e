/*
 * Binds the sound keys that the crab steps play by name to clips, one function per step, all under
 * the scene's audio controller. The scene builder calls the matching functions while it sets up
 * the scene; the bubble scene calls two of them on the same controller. A key here has to be
 * spelled exactly as the step or film that plays it spells it.
 */
#include "content/scenes/crab/crab_sounds.h"

#include "content/audio/keyed_sounds.h"
#include "game/audio/audio_clip_play_data.h"

namespace nautilo::content {

namespace {

// A sound that runs until the game stops it by key.
AudioClipPlayData Looping() {
  // Everything but the loop flag keeps its default.
  AudioClipPlayData loop;
  loop.loop = true;
  return loop;
}

}  // namespace

void AddCrabCutSceneSounds(eng::Transform& controller) {
  AddNarrationKey(controller, "cutscene_01");
  // The same click clip is also bound to "shutter" for the bubble game, so the film and the game
  // each keep a key of their own.
  AddSoundKey(controller, "eff_crab_cutscene_shutter", "Sound/Common/click");
}

void AddCrabBubbleSounds(eng::Transform& controller) {
  AddMusicKey(controller, "bgm_crab02", "Sound/BGM/bgm_crab02");
  AddNarrationKey(controller, "crab_popbubble");
  AddSoundKey(controller, "crab_timer", "Sound/Crab/crab_timer");
  AddSoundKey(controller, "shutter", "Sound/Common/click");
  AddSoundKey(controller, "crab_pop", "Sound/Common/pop");
  AddSoundKey(controller, "crab_bubble", "Sound/Common/bubbles");
  AddNarrationKey(controller, "crab_complete");
  AddSoundKey(controller, "crab_complete_touch", "Sound/Common/button");
}

void AddCrabTongsSounds(eng::Transform& controller) {
  AddMusicKey(controller, "bgm_crab01", "Sound/BGM/bgm_crab01");
  AddNarrationKey(controller, "movecrab");
  AddSoundKey(controller, "crab_touch", "Sound/Common/laugh");
  AddSoundKey(controller, "crab_runCrab", "Sound/Common/swish", Looping());
  AddSoundKey(controller, "cutshutter", "Sound/Common/sparkle");
  AddSoundKey(controller, "endingstart", "Sound/Common/success");
  AddNarrationKey(controller, "crab_goodjob");
  AddNarrationKey(controller, "crab_nubogoodjob");
  AddSoundKey(controller, "ending", "Sound/Common/appear");
  AddSoundKey(controller, "wave", "Sound/Common/wave");
  AddReadyGoSounds(controller);
  // BuildTongsScene names this key for frame 6 of the closing film.
  AddNarrationKey(controller, "crab_closing");
}

}  // namespace nautilo::content
