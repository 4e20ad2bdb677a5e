#pragma once
// JigsawPuzzleGame: runs a jigsaw on the JigsawPuzzle and the
// DragGame_OneToOne of its own object. On its first frame it builds the
// pieces and the board (at boardPosition), makes every piece a drag item
// (item i is piece i, its target the place of piece i on the board) and
// lays them out shrunk and tilted in the tray (piecesRect), at most
// TRAY_SIZE at a time; the others wait out of sight. A piece carried over
// its place snaps in before the finger lifts (pieceSuccess), and the next
// waiting one moves up into the tray. With the last piece placed the pieces
// fade away over the whole picture, a twinkle covers the screen and
// allPieceSuccess is raised.
//
// SetPuzzleImage goes before the first frame. The puzzle refuses any cut
// but a complete 3x3 one (JigsawPuzzle::CheckCut): the error names the cut
// and nothing is laid out. The tray's local units are the pieces' local
// units: give it scale 1. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "eng/event/event.h"
#include "eng/render/sprite.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "eng/scene/transform.h"
#include "game/chapters/minigames/jigsaw_puzzle.h"
#include "game/input/drag_event_data.h"
#include "game/input/drag_game_one_to_one.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct JigsawPuzzleGameSettings {
  int itemOrder = 10;
  int itemDragOrder = 11;
  // Radius of each place's target circle, world units.
  float successRadius = 0.5f;
};

class JigsawPuzzleGame : public eng::WithSettings<eng::Component, JigsawPuzzleGameSettings> {
public:
  JigsawPuzzleGame() { wantsUpdates_ = false; }

  // Pieces shown in the tray at once.
  static constexpr int TRAY_SIZE = 3;
  // A waiting piece is parked here, in tray units.
  static constexpr eng::Vec3 PARKED{0, -100, 0};
  // Seconds the pieces take to fade after the last one is placed.
  static constexpr float COMPLETE_FADE_TIME = 1.0f;

  // Wired by the scene's builder.
  eng::Handle<eng::Transform> boardPosition;
  // The tray (a rect transform or any transform of scale 1).
  eng::Handle<eng::Transform> piecesRect;
  // Shown while the puzzle runs.
  eng::Handle<eng::SpriteRenderer> bg;

  eng::Event<const DragEventData&> pieceSuccess{"JigsawPuzzleGame.pieceSuccess"};
  eng::Event<> allPieceSuccess{"JigsawPuzzleGame.allPieceSuccess"};

  DragGame_OneToOne* DragGame();
  JigsawPuzzle* Puzzle();

  void SetPuzzleImage(std::shared_ptr<eng::Sprite> sprite);
  void SetBackgroundImage(std::shared_ptr<eng::Sprite> sprite);
  void ArrangePiecesToRandom();
  void ArrangePieces();
  // The bindings the builder left unset, by name.
  void CollectMissingBindings(std::vector<std::string>& missing) const;

protected:
  void Awake() override;
  void Start() override;

private:
  void OnSuccessPiece(const DragEventData& data);
  void OnJigsawComplete();
  eng::Handle<DragGame_OneToOne> _dragGame;
  eng::Handle<JigsawPuzzle> _puzzle;
};

}  // namespace nautilo
