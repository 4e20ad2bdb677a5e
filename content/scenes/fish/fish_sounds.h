#pragma once
// The fish chapter's keyed sounds, added under a scene's AudioController
// object by the chapter's scene builders: one call per step that plays them.
// Each of the chapter's scenes holds steps that share no key.
#include "eng/scene/transform.h"

namespace nautilo::content {

// "bgm_fish", "cutscene_1" (the line "fish_cutscene_1").
void AddFishCutScene01Sounds(eng::Transform& controller);
// "swimming", "fish_zuri_find", "fish", "fishup", "finish01",
// "fish_zuri_finish", "bubble".
void AddFishFind1Sounds(eng::Transform& controller);
// "fish_zuri_find2", "move", "fail", "fish", "finish02", "fish_zuri_finish2",
// "bubble".
void AddFishFind2Sounds(eng::Transform& controller);
// "fish_zuri_puzzle", "snap", "finish03", "fish_zuri_puzzle_done".
void AddFishPuzzleSounds(eng::Transform& controller);
// "fish_zuri_bye".
void AddFishCutScene02Sounds(eng::Transform& controller);

}  // namespace nautilo::content
