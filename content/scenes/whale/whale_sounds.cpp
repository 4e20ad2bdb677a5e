#include "content/scenes/whale/whale_sounds.h"

#include "content/audio/keyed_sounds.h"
#include "eng/scene/game_object.h"
#include "game/audio/audio_clip_play_data.h"

namespace nautilo::content {

namespace {

// Both steps laugh when the whales are found or a run ends; a scene that
// holds both steps adds the key once.
void AddLaugh(eng::Transform& controller) {
  for (int i = 0; i < controller.childCount(); ++i)
    if (controller.GetChild(i)->gameObject().name() == "haha") return;
  AddSoundKey(controller, "haha", "Sound/Common/laugh");
}

}  // namespace

void AddWhaleFindSounds(eng::Transform& controller) {
  AddMusicKey(controller, "bgm_whale", "Sound/BGM/bgm_whale");
  AddNarrationKey(controller, "narr_findthewhale");
  AddSoundKey(controller, "wave", "Sound/Common/wave");
  AddSoundKey(controller, "appear", "Sound/Common/appear");
  AddLaugh(controller);
}

void AddWhaleSongSounds(eng::Transform& controller) {
  AddNarrationKey(controller, "narr_movethewhale");
  AudioClipPlayData ocean;
  ocean.volume = 0.6f;
  AddSoundKey(controller, "ocean", "Sound/Common/ocean", ocean);
  // The count-down ticks until the run ends, which stops it.
  AddLoopingSoundKey(controller, "timer", "Sound/Common/timer_tick");
  AddSoundKey(controller, "bubble", "Sound/Common/bubble");
  AddSoundKey(controller, "wrong", "Sound/Common/fail");
  AddLaugh(controller);
  AddSoundKey(controller, "complete", "Sound/Common/success");
  AddSoundKey(controller, "touch", "Sound/Common/button");
}

}  // namespace nautilo::content
