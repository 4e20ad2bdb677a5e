#pragma once
// JigsawData: one stored cut of a picture into jigsaw pieces: the pixel
// size of the pictures it fits, columns and rows, the outline of all cuts,
// and per piece (index = row * columns + column) its mask, its border and
// its centre relative to the board's centre in board units (pixels / 100).
// Any picture of that pixel size can use the cut. Made by the content
// pipeline; plain data.
#include <memory>
#include <string>
#include <vector>

#include "eng/core/math.h"
#include "eng/render/sprite.h"

namespace nautilo {

struct Vector2Int {
  int x = 0;
  int y = 0;
};

struct JigsawData {
  // Names the cut in errors.
  std::string name;
  eng::Vec2 puzzleImgPixelSize{0, 0};
  // Columns (x) and rows (y).
  Vector2Int piecesCount;
  std::shared_ptr<eng::Sprite> puzzleLine;
  std::vector<std::shared_ptr<eng::Sprite>> piecesMask;
  std::vector<std::shared_ptr<eng::Sprite>> piecesBorder;
  std::vector<eng::Vec2> piecesOffset;

  int PiecesCount() const { return piecesCount.x * piecesCount.y; }
};

}  // namespace nautilo
