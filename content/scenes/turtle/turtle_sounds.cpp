/*
 * Adds the turtle chapter's sounds to a scene's audio controller, with one function for each film
 * or game. A scene that holds two steps calls two of them on the same controller, so keys must
 * differ within such a pair. Most effects use the default play settings; the few that need another
 * volume pass their own play data.
 */
#include "content/scenes/turtle/turtle_sounds.h"

#include "content/audio/keyed_sounds.h"
#include "game/audio/audio_clip_play_data.h"

namespace nautilo::content {

void AddTurtleCutScene01Sounds(eng::Transform& controller) {
  // The later functions add no music, so this is the chapter's one music entry.
  AddMusicKey(controller, "bgm_turtle", "Sound/BGM/bgm_turtle");
  AddNarrationKey(controller, "cutscene_1");
}

void AddTurtleIntroSounds(eng::Transform& controller) {
  AddNarrationKey(controller, "turtle_find");
  AudioClipPlayData call;
  // The call is turned down to 0.7; the knock and the appearing sound keep the default volume.
  call.volume = 0.7f;
  AddSoundKey(controller, "turtle_idle", "Sound/Turtle/call", call);
  AddSoundKey(controller, "peeltouch", "Sound/Turtle/shell_knock");
  AddSoundKey(controller, "appear", "Sound/Common/appear");
  AddNarrationKey(controller, "turtle_hello00");
  AddNarrationKey(controller, "turtle_hello01");
  AddNarrationKey(controller, "turtle_hello02");
}

void AddTurtleJumpSounds(eng::Transform& controller) {
  AddNarrationKey(controller, "turtle_nubo_jump");
  // Hums while the finger holds; the release stops it.
  AddLoopingSoundKey(controller, "gauge", "Sound/Turtle/gauge");
  AddSoundKey(controller, "fly", "Sound/Common/jump");
  AddSoundKey(controller, "waterin", "Sound/Common/splash");
  AddSoundKey(controller, "bubble", "Sound/Common/bubbles");
  AddSoundKey(controller, "closeup", "Sound/Turtle/closeup");
  AddSoundKey(controller, "turtle_step", "Sound/Turtle/step");
}

void AddTurtleSwimSounds(eng::Transform& controller) {
  AudioClipPlayData sea;
  sea.volume = 0.5f;
  sea.loop = true;
  // Looped through play data because this bed of sound also needs half volume, which the looping
  // helper's calls here do not set.
  AddSoundKey(controller, "swimming", "Sound/Common/ocean", sea);
  AddNarrationKey(controller, "turtle_nubo_movelr");
  // The count-down ticks until the run ends, which stops it.
  AddLoopingSoundKey(controller, "timer", "Sound/Common/timer_tick");
  AddSoundKey(controller, "move", "Sound/Common/swish");
  AddSoundKey(controller, "fish", "Sound/Turtle/munch");
  AddSoundKey(controller, "score", "Sound/Common/success");
  // The end of the run plays a plain button sound; the success sound belongs to "score" here,
  // unlike in the shark's rescue game, where "complete" has it.
  AddSoundKey(controller, "complete", "Sound/Common/button");
}

void AddTurtleCutScene02Sounds(eng::Transform& controller) { AddNarrationKey(controller, "turtle_cutscene_2"); }

}  // namespace nautilo::content
