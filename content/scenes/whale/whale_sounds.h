#pragma once
// The whale chapter's keyed sounds, added under a scene's AudioController
// object by the chapter's scene builders: one call per step that plays them.
#include "eng/scene/transform.h"

namespace nautilo::content {

// "bgm_whale", "narr_findthewhale", "wave", "appear", "haha".
void AddWhaleFindSounds(eng::Transform& controller);
// "narr_movethewhale", "ocean", "timer", "bubble", "wrong", "haha",
// "complete", "touch".
void AddWhaleSongSounds(eng::Transform& controller);

}  // namespace nautilo::content
