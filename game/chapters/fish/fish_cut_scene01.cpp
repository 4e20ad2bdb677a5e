/*
 * Requests the music clip and then the narration clip once, when the component starts.
 */
#include "game/chapters/fish/fish_cut_scene01.h"

#include "game/audio/audio_controller.h"

namespace nautilo {

void Fish_CutScene01::Start() {
  AudioController::PlayClipByKeyFor(*this, "Fish_CutScene01", BGM_KEY);
  AudioController::PlayClipByKeyFor(*this, "Fish_CutScene01", CUTSCENE_KEY);
}

}  // namespace nautilo
