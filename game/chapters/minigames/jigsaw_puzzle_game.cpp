/*
 * Connects the jigsaw builder to the drag game and runs the puzzle from layout to the closing
 * fade. Awake subscribes to both; Start checks the bindings and the cut, builds everything,
 * registers drag items and target circles, then fills the tray. After that the drag game's
 * itemSuccess drives play: OnSuccessPiece places the piece, closes the gap in the tray and passes
 * the event on. The puzzle's `complete`, raised from within that placement, leads to
 * OnJigsawComplete.
 */
#include "game/chapters/minigames/jigsaw_puzzle_game.h"

#include <algorithm>

#include "eng/core/random.h"
#include "eng/physics/physics.h"
#include "eng/render/sorting_group.h"
#include "eng/render/sprite_tweens.h"
#include "eng/scene/contain.h"
#include "eng/scene/game_object.h"
#include "eng/scene/world.h"
#include "game/core/velmo_extension_method.h"
#include "game/input/drag_item.h"
#include "game/presentation/velmo_effect.h"

namespace nautilo {

DragGame_OneToOne* JigsawPuzzleGame::DragGame() {
  if (!_dragGame) _dragGame = GetComponent<DragGame_OneToOne>();
  return _dragGame.get();
}

JigsawPuzzle* JigsawPuzzleGame::Puzzle() {
  if (!_puzzle) _puzzle = GetComponent<JigsawPuzzle>();
  return _puzzle.get();
}

// Uses GetComponent directly because the caching accessors are not const. The else-if chain reads
// the puzzle's fields only once the puzzle is known to exist, and so names at most one problem of
// the puzzle per call.
void JigsawPuzzleGame::CollectMissingBindings(std::vector<std::string>& missing) const {
  if (!GetComponent<DragGame_OneToOne>()) missing.emplace_back("DragGame_OneToOne (on the same object)");
  const auto* puzzle = GetComponent<JigsawPuzzle>();
  if (!puzzle) missing.emplace_back("JigsawPuzzle (on the same object)");
  else if (!puzzle->data) missing.emplace_back("JigsawPuzzle.data");
  else if (!puzzle->targetSprite) missing.emplace_back("JigsawPuzzle.targetSprite");
  if (!boardPosition) missing.emplace_back("boardPosition");
  if (!piecesRect) missing.emplace_back("piecesRect");
}

void JigsawPuzzleGame::Awake() {
  if (JigsawPuzzle* puzzle = Puzzle()) puzzle->complete.Add(this, &JigsawPuzzleGame::OnJigsawComplete);
  if (DragGame_OneToOne* game = DragGame()) {
    game->checkWhileDragging = true;
    game->itemSuccess.Add(this, &JigsawPuzzleGame::OnSuccessPiece);
  }
  // Hidden until Start has passed its checks, so a puzzle that is refused shows no background.
  if (eng::SpriteRenderer* back = bg.get()) back->set_enabled(false);
}

// CreatePiece and CreateBoard copy the sprite into their renderers, so a picture set after Start
// does not reach them.
void JigsawPuzzleGame::SetPuzzleImage(std::shared_ptr<eng::Sprite> sprite) {
  if (JigsawPuzzle* puzzle = Puzzle()) puzzle->targetSprite = std::move(sprite);
}

void JigsawPuzzleGame::SetBackgroundImage(std::shared_ptr<eng::Sprite> sprite) {
  if (eng::SpriteRenderer* back = bg.get()) back->set_sprite(std::move(sprite));
}

void JigsawPuzzleGame::Start() {
  std::vector<std::string> missing;
  CollectMissingBindings(missing);
  if (!missing.empty())
    throw eng::ArgumentError("JigsawPuzzleGame on " + eng::DescribeObject(&gameObject()) + ": " + missing[0] +
                             " is missing; the puzzle is not laid out");
  JigsawPuzzle& puzzle = *Puzzle();
  DragGame_OneToOne& game = *DragGame();
  puzzle.CheckCut();  // before anything shows: a wrong cut lays out nothing

  if (eng::SpriteRenderer* back = bg.get()) back->set_enabled(true);
  puzzle.CreatePieces();
  puzzle.CreateBoard();
  // Must come before the target circles are made: GetPieceCenterPosition works from the board's
  // position.
  puzzle.board->transform().set_position(boardPosition->position());

  // Half a piece's width: 8 / 3 * 0.5 = 1.33 for the default board size.
  const float radius = puzzle.PieceSize() * 0.5f;
  for (const auto& h : puzzle.allPieces) {
    JigsawPiece* piece = h.get();
    eng::GameObject& go = piece->gameObject();
    go.AddComponent<eng::CircleCollider2D>(radius)->set_isTrigger(true);
    auto* item = go.AddComponent<DragItem>();
    // Carried, a piece shows at its full size.
    item->dragTransformData.scale = go.transform().localScale();
    item->dragOrder = itemDragOrder;
    if (auto* group = go.GetComponent<eng::SortingGroup>()) group->set_sortingOrder(itemOrder);
    game.AddItem(*item);
  }

  // CheckCut has made this equal to the number of pieces. Items and circles are both added in
  // index order, which is what pairs piece i with place i.
  const int count = static_cast<int>(puzzle.data->piecesOffset.size());
  for (int i = 0; i < count; ++i) {
    eng::GameObject* range = eng::GameObject::Create("success range", &puzzle.board->transform());
    const eng::Vec2 at = puzzle.GetPieceCenterPosition(i);
    range->transform().set_position({at.x, at.y, 0});
    auto* circle = range->AddComponent<eng::CircleCollider2D>(successRadius);
    circle->set_isTrigger(true);
    game.successRanges.emplace_back(circle);
  }
  ArrangePiecesToRandom();
}

void JigsawPuzzleGame::ArrangePiecesToRandom() {
  JigsawPuzzle* puzzle = Puzzle();
  eng::Transform* tray = piecesRect.get();
  if (!puzzle || !tray) return;
  // Only curPieces is shuffled; the order of allPieces has to go on matching the items and their
  // circles.
  VelmoExtensionMethod::Shuffle(puzzle->curPieces);
  eng::Random& random = eng::Random::Current();
  for (const auto& h : puzzle->allPieces) {
    JigsawPiece* piece = h.get();
    if (!piece) continue;
    eng::Transform& t = piece->transform();
    // Multiplies the current scale, so pieces must be at full size when this runs: a show scale of
    // 0.5 becomes 0.225 to 0.275.
    t.set_localScale(t.localScale() * random.Range(0.45f, 0.55f));
    t.set_localRotation(eng::Quat::EulerZ(random.Value() < 0.5f ? 20.0f : -20.0f));
    t.SetParent(tray, false);
    // Only x is random here; ArrangePieces sets y for the unplaced pieces and keeps this x.
    t.set_localPosition({random.Range(-0.22f, 0.22f), t.localPosition().y, 0});
  }
  ArrangePieces();
}

// Slots go to the unplaced pieces in curPieces order, at y -1.4, -3.4 and -5.4; the rest are
// parked. When one is placed, those behind it each move up a slot, and the first parked piece
// takes the last.
void JigsawPuzzleGame::ArrangePieces() {
  JigsawPuzzle* puzzle = Puzzle();
  if (!puzzle) return;
  int j = 0;
  for (const auto& h : puzzle->curPieces) {
    JigsawPiece* piece = h.get();
    // Skipped pieces do not advance j, so they leave no empty slot.
    if (!piece || piece->isSuccess) continue;
    eng::Transform& t = piece->transform();
    if (j < TRAY_SIZE) t.set_localPosition({t.localPosition().x, (static_cast<float>(j) + 0.7f) * -2.0f, 0});
    else t.set_localPosition(PARKED);
    ++j;
  }
}

void JigsawPuzzleGame::OnSuccessPiece(const DragEventData& data) {
  eng::Collider2D* picked = data.dragObj.get();
  JigsawPuzzle* puzzle = Puzzle();
  if (!picked || !puzzle) return;
  // For the last piece this call raises `complete` before it returns, so allPieceSuccess is raised
  // ahead of that piece's pieceSuccess.
  if (auto* piece = picked->gameObject().GetComponent<JigsawPiece>()) puzzle->SuccessPiece(*piece);
  ArrangePieces();
  pieceSuccess.Invoke(data);
}

void JigsawPuzzleGame::OnJigsawComplete() {
  eng::Contain("showing the twinkle", this, [] { VelmoEffect::Instance()->ShowTwinkleOnScreen(); });
  JigsawPuzzle* puzzle = Puzzle();
  if (!puzzle) return;
  for (const auto& h : puzzle->allPieces) {
    JigsawPiece* piece = h.get();
    if (!piece) continue;
    for (eng::SpriteRenderer* ren : piece->gameObject().GetComponentsInChildren<eng::SpriteRenderer>(true))
      eng::Tween::Fade(*ren, 0, COMPLETE_FADE_TIME);
    // The delay equals the fade time, so the objects last as long as their fade.
    eng::Destroy(&piece->gameObject(), COMPLETE_FADE_TIME);
  }
  // The outline goes at once while the board's background picture stays, leaving the whole picture
  // behind the fading pieces. allPieceSuccess does not wait for the fade.
  if (eng::GameObject* line = puzzle->puzzleLine.get()) eng::Destroy(line);
  allPieceSuccess.Invoke();
}

}  // namespace nautilo
