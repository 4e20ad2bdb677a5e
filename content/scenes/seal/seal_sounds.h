#pragma once
// The seal chapter's keyed sounds, added under a scene's AudioController
// object by the chapter's scene builders: one call per step that plays them.
#include "eng/scene/transform.h"

namespace nautilo::content {

// The opening film: "bgm_seal", "seal_zuri_intro".
void AddSealIntroSounds(eng::Transform& controller);
// SealFindGame and its castle: "seal_zuri_touchfind", "castle", "rolling",
// "rollingback", "jump01", "crab".
void AddSealFindSounds(eng::Transform& controller);
// SealJumpGame and its seals: "bgm_seal", "seal_zuri_touchjump", "jump02",
// "runcrab", "sad", "seal_zuri_goodjob".
void AddSealJumpSounds(eng::Transform& controller);
// The rhythm step: "seal_zuri_rhythm", "bounce", "clap", "miss",
// "seal_zuri_clap" (the song itself is the step's own audio source).
void AddSealRhythmSounds(eng::Transform& controller);
// The closing film: "seal_zuri_outro", "clap".
void AddSealOutroSounds(eng::Transform& controller);

}  // namespace nautilo::content
