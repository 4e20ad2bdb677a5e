#pragma once
// JigsawPiece: marks one piece object of a JigsawPuzzle: its index in the
// cut, whether it has been placed, and its border's renderer. Plain marker;
// main thread only.
#include "eng/render/sprite_renderer.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"

namespace nautilo {

class JigsawPiece : public eng::Component {
public:
  JigsawPiece() { wantsUpdates_ = false; }

  bool isSuccess = false;
  int pieceIndex = -1;
  eng::Handle<eng::SpriteRenderer> borderObj;
};

}  // namespace nautilo
