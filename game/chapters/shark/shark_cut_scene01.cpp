/*
 * Plays two keyed sounds for a cut-scene: one from Start, the other whenever PlaySceneSounds is
 * called.
 */
#include "game/chapters/shark/shark_cut_scene01.h"

#include "game/audio/audio_controller.h"

namespace nautilo {

void Shark_CutScene01::Start() { AudioController::PlayClipByKeyFor(*this, "Shark_CutScene01", BGM_KEY); }

void Shark_CutScene01::PlaySceneSounds() { AudioController::PlayClipByKeyFor(*this, "Shark_CutScene01", CUTSCENE_KEY); }

}  // namespace nautilo
