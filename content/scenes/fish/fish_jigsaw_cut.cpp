// Written by tools/clipgen/fish_clips.py with the cut's art; run it again
// rather than editing this file.
#include "content/scenes/fish/fish_jigsaw_cut.h"

#include <string>
#include <vector>

#include "eng/scene/resources.h"

namespace nautilo::content {

// Each call builds a new JigsawData. The masks, borders and offsets are parallel lists: entry i of
// each describes piece i, so they must keep the same length and order.
std::shared_ptr<const JigsawData> FishJigsawCut() {
  auto cut = std::make_shared<JigsawData>();
  cut->name = "fish_family_600_3x3";
  cut->puzzleImgPixelSize = {600, 600};
  cut->piecesCount = {3, 3};
  cut->puzzleLine = eng::Resources::Load<eng::Sprite>("Art/Chapters/Fish/Jigsaw/puzzle_line");
  const std::vector<std::string> masks = {
      "Art/Chapters/Fish/Jigsaw/mask_0", "Art/Chapters/Fish/Jigsaw/mask_1", "Art/Chapters/Fish/Jigsaw/mask_2",
      "Art/Chapters/Fish/Jigsaw/mask_3", "Art/Chapters/Fish/Jigsaw/mask_4", "Art/Chapters/Fish/Jigsaw/mask_5",
      "Art/Chapters/Fish/Jigsaw/mask_6", "Art/Chapters/Fish/Jigsaw/mask_7", "Art/Chapters/Fish/Jigsaw/mask_8"};
  const std::vector<std::string> borders = {
      "Art/Chapters/Fish/Jigsaw/border_0", "Art/Chapters/Fish/Jigsaw/border_1", "Art/Chapters/Fish/Jigsaw/border_2",
      "Art/Chapters/Fish/Jigsaw/border_3", "Art/Chapters/Fish/Jigsaw/border_4", "Art/Chapters/Fish/Jigsaw/border_5",
      "Art/Chapters/Fish/Jigsaw/border_6", "Art/Chapters/Fish/Jigsaw/border_7", "Art/Chapters/Fish/Jigsaw/border_8"};
  for (const std::string& path : masks) cut->piecesMask.push_back(eng::Resources::Load<eng::Sprite>(path));
  for (const std::string& path : borders) cut->piecesBorder.push_back(eng::Resources::Load<eng::Sprite>(path));
  // Pieces run row by row from the top left, with x = (column - 1) * 2 and y = (1 - row) * 2.
  // Piece 5 is row 1, column 2, which gives {2, 0}; piece 7 is row 2, column 1, which gives {0,
  // -2}. A cell is 600 / 3 = 200 pixels, so one offset unit stands for 100 pixels of the picture.
  cut->piecesOffset = {{-2.0f, 2.0f}, {0.0f, 2.0f},   {2.0f, 2.0f},  {-2.0f, 0.0f}, {0.0f, 0.0f},
                       {2.0f, 0.0f},  {-2.0f, -2.0f}, {0.0f, -2.0f}, {2.0f, -2.0f}};
  return cut;
}

}  // namespace nautilo::content
