/*
 * Fills an audio controller with the sound keys one chapter step needs, so the steps can later
 * play them by name. Each function serves one step and only adds entries under the transform it is
 * given. Two keys are wanted by more than one step, and these are looked up before being added, so
 * the functions sharing them can run on one controller in either order.
 */
#include "content/scenes/blowfish/blowfish_sounds.h"

#include <string>

#include "content/audio/keyed_sounds.h"
#include "eng/scene/game_object.h"
#include "game/audio/audio_clip_play_data.h"

namespace nautilo::content {

void AddBlowfishOpeningSounds(eng::Transform& controller) {
  AddMusicKey(controller, "bgm_blowfish", "Sound/BGM/bgm_blowfish");
  AddNarrationKey(controller, "blow_mipo_hello");
}

void AddBlowfishBalloonSounds(eng::Transform& controller) {
  AddNarrationKey(controller, "blow_mipo_popit");
  // The shark step asks for this same key, so whichever runs first on a controller adds it.
  if (!HasKey(controller, "sizeup02")) AddSoundKey(controller, "sizeup02", "Sound/Blowfish/sizeup02");
  AddSoundKey(controller, "popballoon", "Sound/Blowfish/popballoon");
  // A black fish is a kind "oops", never a harsh buzz.
  AddSoundKey(controller, "sad", "Sound/Common/fail");
  if (!HasKey(controller, "success")) AddSoundKey(controller, "success", "Sound/Common/success");
  AddNarrationKey(controller, "blow_mipo_goodjob2");
}

void AddBlowfishSharkSounds(eng::Transform& controller) {
  // Only the bubble loop gets its own play data: it repeats, at a volume of 0.5.
  AudioClipPlayData bubbles;
  bubbles.loop = true;
  bubbles.volume = 0.5f;
  AddSoundKey(controller, "bubble_loop", "Sound/Blowfish/bubble_loop", bubbles);
  AddNarrationKey(controller, "blow_mipo_touch");
  AddNarrationKey(controller, "narr_shark_0");
  AddNarrationKey(controller, "narr_shark_1");
  AddSoundKey(controller, "sizeup01", "Sound/Blowfish/sizeup01");
  if (!HasKey(controller, "sizeup02")) AddSoundKey(controller, "sizeup02", "Sound/Blowfish/sizeup02");
  AddSoundKey(controller, "runshark", "Sound/Blowfish/runshark");
  AddSoundKey(controller, "laughing", "Sound/Common/laugh");
}

void AddBlowfishClosingSounds(eng::Transform& controller) {
  AddNarrationKey(controller, "blow_mipo_bye");
  // The balloon step may already have added this key.
  if (!HasKey(controller, "success")) AddSoundKey(controller, "success", "Sound/Common/success");
}

}  // namespace nautilo::content
