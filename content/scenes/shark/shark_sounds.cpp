/*
 * Ties the string keys of the shark chapter's three scenes to their sounds, one function per
 * scene. A scene builder passes in its audio controller, and the entries are added under that
 * object, to be played later by key. Effects and music name a clip path next to the key. Narration
 * gives the key alone, so renaming such a key also changes the only thing that identifies its
 * recording.
 */
#include "content/scenes/shark/shark_sounds.h"

#include "content/audio/keyed_sounds.h"
#include "game/audio/audio_clip_play_data.h"

namespace nautilo::content {

void AddSharkFishingSounds(eng::Transform& controller) {
  // The chapter's one music entry; the rescue and teeth functions below add none.
  AddMusicKey(controller, "bgm_shark", "Sound/BGM/bgm_shark");
  AddSoundKey(controller, "cutscene_1", "Sound/Shark/chase");
  AddNarrationKey(controller, "narr_shark_cut1");
  AddNarrationKey(controller, "narr_shark_pullfishingline");
  // One of the three, drawn at random, encourages the pulling.
  AddNarrationKey(controller, "narr_shark_pull1");
  AddNarrationKey(controller, "narr_shark_pull2");
  AddNarrationKey(controller, "narr_shark_pull3");
  AddSoundKey(controller, "cutscene_2", "Sound/Common/splash");
  AddNarrationKey(controller, "narr_shark_cut2");
}

void AddSharkRescueSounds(eng::Transform& controller) {
  AddNarrationKey(controller, "narr_help_fish");
  // The count-down ticks until the run ends, which stops it.
  AddLoopingSoundKey(controller, "timer", "Sound/Common/timer_tick");
  AddSoundKey(controller, "common_touch", "Sound/Common/click");
  // Keys belong to one controller. The turtle's swim game also has a "fish" key, but ties it to a
  // munching clip in its own scene.
  AddSoundKey(controller, "fish", "Sound/Common/bubble");
  AddSoundKey(controller, "humm", "Sound/Shark/humm");
  AddSoundKey(controller, "pass", "Sound/Common/swish");
  // After each crossing: 1, 3, 4 or 5 at random, then always 2.
  AddNarrationKey(controller, "narr_shark_stop1");
  AddNarrationKey(controller, "narr_shark_stop2");
  AddNarrationKey(controller, "narr_shark_stop3");
  AddNarrationKey(controller, "narr_shark_stop4");
  AddNarrationKey(controller, "narr_shark_stop5");
  AddSoundKey(controller, "done", "Sound/Common/bubbles");
  AddSoundKey(controller, "complete", "Sound/Common/success");
  // Not a duplicate of "common_touch" above: that key plays the click, this one the button sound.
  AddSoundKey(controller, "touch", "Sound/Common/button");
}

void AddSharkTeethSounds(eng::Transform& controller) {
  AddNarrationKey(controller, "narr_shark_cut3");
  AddSoundKey(controller, "mouth_open", "Sound/Shark/mouth_open");
  AddNarrationKey(controller, "narr_shark_teeth");
  AddSoundKey(controller, "hammer", "Sound/Shark/hammer");
  AddSoundKey(controller, "germ_squash", "Sound/Shark/germ_squash");
  AddSoundKey(controller, "germ_pop", "Sound/Common/pop");
  AddNarrationKey(controller, "narr_shark_teeth_clean");
  AddSoundKey(controller, "smile", "Sound/Common/twinkle");
  AddNarrationKey(controller, "narr_shark_cut4");
}

}  // namespace nautilo::content
