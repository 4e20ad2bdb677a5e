#include "game/chapters/crab/crab_cut_scene01.h"

#include "game/audio/audio_controller.h"
#include "game/audio/sound_manager.h"

namespace nautilo {

void Crab_CutScene01::Start() {
  // No manager yet means no music to stop; reaching Instance() would make one.
  if (SoundManager::IsInstanceExist()) SoundManager::Instance()->StopBGM();
  AudioController::PlayClipByKeyFor(*this, "Crab_CutScene01", CUTSCENE_KEY);
}

void Crab_CutScene01::CrabShutterSoundPlay() {
  AudioController::PlayClipByKeyFor(*this, "Crab_CutScene01", SHUTTER_KEY);
}

}  // namespace nautilo
