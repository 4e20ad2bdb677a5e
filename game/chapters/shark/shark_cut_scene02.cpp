/*
 * Plays a single keyed sound for a cut-scene from Start.
 */
#include "game/chapters/shark/shark_cut_scene02.h"

#include "game/audio/audio_controller.h"

namespace nautilo {

void Shark_CutScene02::Start() { AudioController::PlayClipByKeyFor(*this, "Shark_CutScene02", CUTSCENE_KEY); }

}  // namespace nautilo
