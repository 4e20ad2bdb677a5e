#pragma once
// The blowfish chapter's keyed sounds, added under a scene's AudioController
// object by the chapter's scene builders: one call per step that plays them.
#include "eng/scene/transform.h"

namespace nautilo::content {

// "bgm_blowfish" and the opening film's "blow_mipo_hello".
void AddBlowfishOpeningSounds(eng::Transform& controller);
// "blow_mipo_popit", "sizeup02", "popballoon", "sad", "success",
// "blow_mipo_goodjob2".
void AddBlowfishBalloonSounds(eng::Transform& controller);
// "bubble_loop", "blow_mipo_touch", "narr_shark_0",
// "narr_shark_1", "sizeup01", "sizeup02", "runshark", "laughing".
void AddBlowfishSharkSounds(eng::Transform& controller);
// The closing film's "blow_mipo_bye" and "success".
void AddBlowfishClosingSounds(eng::Transform& controller);

}  // namespace nautilo::content
