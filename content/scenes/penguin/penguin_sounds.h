#pragma once
// The penguin chapter's keyed sounds, one call per scene: every key its
// steps and cut-scenes play, under the scene's AudioController object.
#include "eng/scene/transform.h"

namespace nautilo::content {

// The opening film, the dress-up game and the dance.
void AddPenguinArrangeSounds(eng::Transform& controller);
// The find game and the closing film.
void AddPenguinFindSounds(eng::Transform& controller);

}  // namespace nautilo::content
