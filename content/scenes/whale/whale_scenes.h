#pragma once
// The whale chapter's two scenes, in playing order:
//   "Whale_Find": the opening film (mother and baby play, then hide), the
//                 find game (Whale_Find), the found film (out they come,
//                 laughing);
//   "Whale_Song": the song game (Whale_Song), the goodbye film.
// Main thread only.
#include "eng/scene/transform.h"
#include "game/input/user_input.h"

namespace nautilo::content {

inline constexpr const char* kWhaleFindSceneName = "Whale_Find";
inline constexpr const char* kWhaleSongSceneName = "Whale_Song";

// Registers both scenes and the song game's templates (once).
void RegisterWhaleScenes();

// Every press on `input` wobbles `art` (a quick rock and squash around its
// own origin), starting in the frame of the press. A press during a wobble
// starts a fresh one from the rest pose taken now, so taps never make it
// drift or grow.
void WobbleOnPress(UserInput& input, eng::Transform& art);

}  // namespace nautilo::content
