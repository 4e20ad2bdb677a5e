/*
 * Builds a jigsaw's scene objects from a stored cut and a picture, and puts solved pieces on the
 * board. Two scales run through it: one takes board units to world units and sits on the root of
 * the board and of each piece, the other fits the picture's pixels to the cut's and sits on the
 * picture objects below. CreatePieces and CreateBoard check the cut first, since the building code
 * indexes its lists and divides by its width. SuccessPiece shrinks curPieces piece by piece and
 * raises `complete` when it runs empty.
 */
#include "game/chapters/minigames/jigsaw_puzzle.h"

#include <algorithm>
#include <string>

#include "eng/core/error.h"
#include "eng/render/sorting_group.h"
#include "eng/render/sprite_mask.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/contain.h"
#include "eng/scene/transform.h"

namespace nautilo {

namespace {

// The only cut the board's places are computed for.
constexpr int kColumns = 3;
constexpr int kRows = 3;

std::string CutName(const JigsawData& data) { return data.name.empty() ? "(unnamed)" : data.name; }

}  // namespace

const JigsawData& JigsawPuzzle::Data() const {
  if (!data)
    throw eng::ArgumentError("JigsawPuzzle on " + eng::DescribeObject(&gameObject()) +
                             ": no cut; set `data` to a JigsawData before the first frame");
  return *data;
}

void JigsawPuzzle::CheckCut() const {
  const JigsawData& cut = Data();
  if (cut.piecesCount.x != kColumns || cut.piecesCount.y != kRows)
    throw eng::ArgumentError("jigsaw cut \"" + CutName(cut) + "\" is " + std::to_string(cut.piecesCount.x) + "x" +
                             std::to_string(cut.piecesCount.y) +
                             "; the board places pieces only for a 3x3 cut centred on it: use a 3x3 cut");
  // The lists are read by piece index, so each must hold exactly 3 * 3 = 9 entries.
  const auto n = static_cast<size_t>(cut.PiecesCount());
  if (cut.piecesMask.size() != n || cut.piecesBorder.size() != n || cut.piecesOffset.size() != n)
    throw eng::ArgumentError("jigsaw cut \"" + CutName(cut) + "\" needs " + std::to_string(n) +
                             " masks, borders and offsets; it has " + std::to_string(cut.piecesMask.size()) + ", " +
                             std::to_string(cut.piecesBorder.size()) + " and " +
                             std::to_string(cut.piecesOffset.size()));
  // The width is the divisor in PuzzleToShowScaleMultiplier; 0 there would give an infinite scale.
  if (cut.puzzleImgPixelSize.x <= 0)
    throw eng::ArgumentError("jigsaw cut \"" + CutName(cut) + "\" has no picture width");
}

// A cut 1600 pixels wide is 16 board units; with targetPuzzleSize 8 the factor is 8 * 100 / 1600 =
// 0.5, which brings it to 8 world units.
float JigsawPuzzle::PuzzleToShowScaleMultiplier() const { return targetPuzzleSize * 100 / Data().puzzleImgPixelSize.x; }

// Lets a picture of another resolution fill the cut: 800 pixels against a cut of 1600 gives 2.
// Without a picture, or with one of no width, the factor is 1.
float JigsawPuzzle::TexToPuzzleScaleMultiplier() const {
  const float width = targetSprite ? targetSprite->rect().width : 0;
  return width > 0 ? Data().puzzleImgPixelSize.x / width : 1;
}

float JigsawPuzzle::PieceSize() const {
  const JigsawData& cut = Data();
  // With the 1600 pixel cut: 1600 / 100 / 3 * 0.5 = 2.67, a third of the 8 unit board. The max
  // keeps the divisor above 0 for a cut that has not been checked.
  return cut.puzzleImgPixelSize.x / 100 / static_cast<float>(std::max(cut.piecesCount.x, 1)) *
         PuzzleToShowScaleMultiplier();
}

void JigsawPuzzle::CreatePieces() {
  CheckCut();
  allPieces.clear();
  for (int i = 0; i < Data().PiecesCount(); ++i) allPieces.emplace_back(CreatePiece(i));
  // A separate copy, because curPieces is shuffled and emptied during play while allPieces must
  // stay in index order.
  curPieces = allPieces;
}

JigsawPiece* JigsawPuzzle::CreatePiece(int index) {
  const JigsawData& cut = Data();
  const auto i = static_cast<size_t>(index);
  eng::GameObject* go = eng::GameObject::Create("picece_" + std::to_string(index), &transform());
  auto* piece = go->AddComponent<JigsawPiece>();
  piece->pieceIndex = index;
  go->AddComponent<eng::SortingGroup>()->set_sortingLayerName(sortingLayerName);
  go->transform().set_localScale(go->transform().localScale() * PuzzleToShowScaleMultiplier());

  // The picture is a child of the mask: a mask clips the renderers under it.
  eng::GameObject* mask = eng::GameObject::Create("mask", &go->transform());
  mask->AddComponent<eng::SpriteMask>()->sprite = cut.piecesMask[i];

  eng::GameObject* img = eng::GameObject::Create("img", &mask->transform());
  auto* picture = img->AddComponent<eng::SpriteRenderer>();
  picture->set_sprite(targetSprite);
  picture->set_maskInteraction(eng::SpriteMaskInteraction::VisibleInsideMask);
  const float tex = TexToPuzzleScaleMultiplier();
  img->transform().set_localScale({tex, tex, 1});
  const eng::Vec2 offset = cut.piecesOffset[i];
  // The picture shifts against the piece's offset, which brings the piece's centre to the mask's
  // origin: offset (-5, 5) puts the picture at (5, -5).
  img->transform().set_localPosition({-offset.x, -offset.y, 0});

  eng::GameObject* border = eng::GameObject::Create("border", &go->transform());
  auto* line = border->AddComponent<eng::SpriteRenderer>();
  line->set_sprite(cut.piecesBorder[i]);
  piece->borderObj = line;
  return piece;
}

void JigsawPuzzle::CreateBoard() {
  CheckCut();
  eng::GameObject* root = eng::GameObject::Create("board", &transform());
  const float show = PuzzleToShowScaleMultiplier();
  root->transform().set_localScale(root->transform().localScale() * show);

  eng::GameObject* picture = eng::GameObject::Create("background image", &root->transform());
  auto* image = picture->AddComponent<eng::SpriteRenderer>();
  image->set_sprite(targetSprite);
  image->set_sortingLayerName(sortingLayerName);
  image->set_sortingOrder(BACKGROUND_ORDER);
  const float tex = TexToPuzzleScaleMultiplier();
  picture->transform().set_localScale({tex, tex, 1});

  eng::GameObject* line = eng::GameObject::Create("puzzle line", &root->transform());
  auto* outline = line->AddComponent<eng::SpriteRenderer>();
  outline->set_sprite(Data().puzzleLine);
  outline->set_sortingLayerName(sortingLayerName);
  outline->set_sortingOrder(PUZZLE_LINE_ORDER);

  board = root;
  background = picture;
  puzzleLine = line;
}

// Indices run row by row from the top left, and the centre piece (4) falls on the board's own
// position. Index 5 is column 2, row 1: one PieceSize to the right, same height. The result
// follows the board's current position, so move the board before asking.
eng::Vec2 JigsawPuzzle::GetPieceCenterPosition(int index) const {
  CheckCut();
  const int columns = Data().piecesCount.x;
  const int c = index % columns;
  const int r = index / columns;
  const eng::Vec3 at = board ? board->transform().position() : transform().position();
  const float size = PieceSize();
  return {at.x + static_cast<float>(c - 1) * size, at.y - static_cast<float>(r - 1) * size};
}

// Placing a piece twice does nothing, so `complete` cannot be raised again by a repeated call.
void JigsawPuzzle::SuccessPiece(JigsawPiece& piece) {
  if (piece.isSuccess) return;
  eng::Transform& t = piece.transform();
  if (eng::GameObject* root = board.get()) t.SetParent(&root->transform(), false);
  // `at` throws for an index outside the cut, such as the -1 of a piece that was never given one.
  const eng::Vec2 offset = Data().piecesOffset.at(static_cast<size_t>(piece.pieceIndex));
  t.set_localPosition({offset.x, offset.y, 0});
  t.set_localRotation(eng::Quat::Identity());
  // The board's root already carries the show scale, so scale 1 here undoes the tray's shrinking
  // and matches the board.
  t.set_localScale({1, 1, 1});
  std::erase(curPieces, eng::Handle<JigsawPiece>(&piece));
  // Marked and taken off the list before `complete` goes out, so its handlers see the finished
  // state.
  piece.isSuccess = true;
  if (curPieces.empty()) complete.Invoke();
}

}  // namespace nautilo
