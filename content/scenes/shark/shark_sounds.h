#pragma once
// The shark chapter's keyed sounds, added under a scene's AudioController
// object by the chapter's scene builders: one call per scene.
#include "eng/scene/transform.h"

namespace nautilo::content {

// The first scene: its two cut-scenes and the fishing game ("bgm_shark",
// "cutscene_1", "cutscene_2", "narr_shark_cut1", "narr_shark_cut2",
// "narr_shark_pullfishingline", "narr_shark_pull1" to 3).
void AddSharkFishingSounds(eng::Transform& controller);
// The rescue game ("narr_help_fish", "timer", "common_touch", "fish",
// "humm", "pass", "narr_shark_stop1" to 5, "done", "complete", "touch").
void AddSharkRescueSounds(eng::Transform& controller);
// The teeth scene: its cut-scenes and the teeth game ("narr_shark_cut3",
// "mouth_open", "narr_shark_teeth", "hammer", "germ_squash", "germ_pop",
// "narr_shark_teeth_clean", "smile", "narr_shark_cut4").
void AddSharkTeethSounds(eng::Transform& controller);

}  // namespace nautilo::content
