/*
 * Adds the chapter's music, narration and effect keys to the controller it is given, without
 * checking for keys already there, so it is meant to run once per controller.
 */
#include "content/scenes/adventure/adventure_sounds.h"

#include <string>

#include "content/audio/keyed_sounds.h"
#include "game/audio/audio_clip_play_data.h"

namespace nautilo::content {

void AddAdventureSounds(eng::Transform& controller) {
  AddMusicKey(controller, "bgm_adventure", "Sound/BGM/bgm_adventure");
  AddNarrationKey(controller, "lumora_wonder");
  AddNarrationKey(controller, "return");
  // The engine hums while the finger holds the submarine.
  AudioClipPlayData hum;
  hum.loop = true;
  hum.volume = 0.5f;
  AddSoundKey(controller, "move", "Sound/Adventure/motor", hum);
  AddSoundKey(controller, "done", "Sound/Common/success");
  AddSoundKey(controller, "haha", "Sound/Common/laugh");
  AddSoundKey(controller, "window_pop", "Sound/Common/pop");
  // "whale" gives "lumora_whale1" and "lumora_whale2"; eight animals make 16 keys, each with a
  // Korean and an English clip.
  for (std::string_view animal : kAdventureAnimals) {
    AddNarrationKey(controller, "lumora_" + std::string(animal) + "1");
    AddNarrationKey(controller, "lumora_" + std::string(animal) + "2");
  }
}

}  // namespace nautilo::content
