#pragma once
// The turtle chapter's keyed sounds, added under a scene's AudioController
// object by the chapter's scene builders: one call per step that plays them.
#include "eng/scene/transform.h"

namespace nautilo::content {

// The opening cut-scene: "bgm_turtle" (the chapter's music) and "cutscene_1".
void AddTurtleCutScene01Sounds(eng::Transform& controller);
// "turtle_find", "turtle_idle", "peeltouch", "appear", "turtle_hello00",
// "turtle_hello01", "turtle_hello02".
void AddTurtleIntroSounds(eng::Transform& controller);
// "turtle_nubo_jump", "gauge", "fly", "waterin", "bubble", "closeup",
// "turtle_step".
void AddTurtleJumpSounds(eng::Transform& controller);
// "swimming", "turtle_nubo_movelr", "timer", "move", "fish", "score",
// "complete".
void AddTurtleSwimSounds(eng::Transform& controller);
// The closing cut-scene: "turtle_cutscene_2".
void AddTurtleCutScene02Sounds(eng::Transform& controller);

}  // namespace nautilo::content
