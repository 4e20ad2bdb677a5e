#pragma once
// JigsawPuzzle: builds a jigsaw's board and pieces from a stored cut
// (JigsawData) and a picture. A piece is an object "picece_<i>" with a
// sorting group: a mask of its shape, the whole picture under the mask
// (shifted so the mask shows exactly its part) and its border. The board
// shows the picture with the outline of the cuts over it; a placed piece
// sits on the board at its offset. `complete` is raised when the last piece
// is placed.
//
// The board's places are computed for a 3x3 cut centred on the board (the
// board's position is the centre piece's centre): any other cut is refused
// with an ArgumentError naming it, rather than placing pieces wrongly, and
// so is a cut whose lists do not hold one entry per piece. Sizes follow the
// cut's pixels at 100 pixels per board unit, the board targetPuzzleSize
// world units wide. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "eng/core/math.h"
#include "eng/event/event.h"
#include "eng/render/sprite.h"
#include "eng/scene/game_object.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "game/chapters/minigames/jigsaw_data.h"
#include "game/chapters/minigames/jigsaw_piece.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct JigsawPuzzleSettings {
  // The board's width in world units.
  float targetPuzzleSize = 8;
  std::shared_ptr<const JigsawData> data;
  // The picture.
  std::shared_ptr<eng::Sprite> targetSprite;
  // The sorting layer of the board's renderers and the pieces' groups.
  std::string sortingLayerName = "Default";
};

class JigsawPuzzle : public eng::WithSettings<eng::Component, JigsawPuzzleSettings> {
public:
  JigsawPuzzle() { wantsUpdates_ = false; }

  static constexpr int BACKGROUND_ORDER = -9;
  static constexpr int PUZZLE_LINE_ORDER = -8;

  eng::Event<> complete{"JigsawPuzzle.complete"};

  eng::Handle<eng::GameObject> board;
  eng::Handle<eng::GameObject> background;
  eng::Handle<eng::GameObject> puzzleLine;
  // Every piece in index order; the unplaced ones in tray order.
  std::vector<eng::Handle<JigsawPiece>> allPieces;
  std::vector<eng::Handle<JigsawPiece>> curPieces;

  float PuzzleToShowScaleMultiplier() const;
  float TexToPuzzleScaleMultiplier() const;
  // One piece's width in world units: targetPuzzleSize / columns.
  float PieceSize() const;
  float PieceGapDistance() const { return PieceSize(); }

  // Throws ArgumentError, naming the cut, unless the cut is a complete 3x3 one.
  void CheckCut() const;
  void CreatePieces();
  void CreateBoard();
  JigsawPiece* CreatePiece(int index);
  // The world centre of piece `index`'s place on the board.
  eng::Vec2 GetPieceCenterPosition(int index) const;
  void SuccessPiece(JigsawPiece& piece);

private:
  const JigsawData& Data() const;
};

}  // namespace nautilo
