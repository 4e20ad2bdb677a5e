#pragma once
// The fish chapter's jigsaw cut: a 600 x 600 picture in 3 x 3 pieces with
// tabs (masks, borders, the outline of the cuts and the pieces' offsets),
// written by tools/clipgen/fish_clips.py with its art. The sprites are
// loaded when it is called (a scene build). Main thread only.
#include <memory>

#include "game/chapters/minigames/jigsaw_data.h"

namespace nautilo::content {

std::shared_ptr<const JigsawData> FishJigsawCut();

}  // namespace nautilo::content
