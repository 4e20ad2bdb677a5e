#pragma once
// The crab chapter's keyed sounds: each call adds, under a scene's
// AudioController object, every key one of the crab's steps plays (music,
// effects and the crab_* narration lines). The chapter's scene builder calls
// the ones for the steps it holds.
#include "eng/scene/transform.h"

namespace nautilo::content {

// Crab_CutScene01: "cutscene_01" and "eff_crab_cutscene_shutter".
void AddCrabCutSceneSounds(eng::Transform& controller);
// Crab_Bubble: its music, the bubble and claw effects, the timer, the ending.
void AddCrabBubbleSounds(eng::Transform& controller);
// Crab_Tongs: its music, the lane and cut effects, the ending's lines, and
// the ready-and-go keys; the closing film's line "crab_closing".
void AddCrabTongsSounds(eng::Transform& controller);

}  // namespace nautilo::content
