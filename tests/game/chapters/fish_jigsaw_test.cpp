// The jigsaw (JigsawPuzzleGame over JigsawPuzzle and DragGame_OneToOne) as
// the fish chapter hosts it: the board and its places, at most three pieces
// in the tray, a piece snapping in only on its own place and before the
// finger lifts, the next piece moving up, the completion fade and twinkle,
// and a cut of another size refused with its name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eng/render/sorting_group.h"
#include "eng/render/sprite.h"
#include "eng/render/sprite_mask.h"
#include "eng/render/sprite_renderer.h"
#include "eng/render/texture.h"
#include "eng/scene/world.h"
#include "game/chapters/fish/fish_puzzle.h"
#include "game/chapters/minigames/jigsaw_puzzle.h"
#include "game/chapters/minigames/jigsaw_puzzle_game.h"
#include "game/input/drag_game_one_to_one.h"
#include "game/input/drag_item.h"
#include "game/presentation/effect_twinkle.h"
#include "whale_fixture.h"

namespace whale_test {
namespace {

using nautilo::JigsawData;
using nautilo::JigsawPiece;
using nautilo::JigsawPuzzle;
using nautilo::JigsawPuzzleGame;

// With 2-unit pieces the nine places run from x -5 to -1 and from y 2 down to -2, well clear of
// the tray.
constexpr eng::Vec3 kBoard{-3, 0, 0};
constexpr eng::Vec3 kTray{6, 4, 0};
// A 300 px picture on a 6-unit board: pieces of 2 units.
constexpr float kPieceSize = 2;

// At 100 pixels per unit a 300 px sprite is 3 units wide and a 100 px one is 1 unit. The scales
// and offsets expected below rest on that.
std::shared_ptr<eng::Sprite> Solid(int px, const std::string& name) {
  return eng::Sprite::Create(eng::Texture::Solid(px, px, eng::Color::White()), {0.5f, 0.5f}, 100.0f, name);
}

// Builds a cut whose picture is 100 px per column and row. The offsets are centred for three
// columns and three rows only, and any other size serves just the refusal test.
std::shared_ptr<JigsawData> Cut(int columns, int rows, const std::string& name) {
  auto cut = std::make_shared<JigsawData>();
  cut->name = name;
  cut->puzzleImgPixelSize = {100.0f * static_cast<float>(columns), 100.0f * static_cast<float>(rows)};
  cut->piecesCount = {columns, rows};
  cut->puzzleLine = Solid(300, "line");
  for (int i = 0; i < columns * rows; ++i) {
    cut->piecesMask.push_back(Solid(100, "mask"));
    cut->piecesBorder.push_back(Solid(100, "border"));
    // Row-major, in picture units, with y negated because rows run downward. In a 3x3 cut piece 0
    // gets (-1, 1) and piece 7 gets (0, -1).
    cut->piecesOffset.push_back({static_cast<float>(i % columns - 1), -static_cast<float>(i / columns - 1)});
  }
  return cut;
}

class JigsawTest : public WhaleTest {
protected:
  // Both objects are created inactive and switched on only after their components and fields are
  // in place, so start-up finds everything bound. With `hosted` the jigsaw hangs under a
  // Fish_Puzzle step, and `step` stays null otherwise.
  void Build(std::shared_ptr<JigsawData> cut, bool hosted = false) {
    eng::GameObject* host = nullptr;
    if (hosted) {
      AddAudio({"fish_zuri_puzzle", "snap", "finish03", "fish_zuri_puzzle_done"});
      host = eng::GameObject::Create("Fish_Puzzle");
      host->SetActive(false);
      step = host->AddComponent<nautilo::Fish_Puzzle>();
      step->complete = [this] { ++completes; };
    }
    root = eng::GameObject::Create("Jigsaw", host ? &host->transform() : nullptr);
    root->SetActive(false);
    root->AddComponent<nautilo::DragGame_OneToOne>();
    puzzle = root->AddComponent<JigsawPuzzle>();
    puzzle->data = std::move(cut);
    // Six units over three columns gives the 2 units of kPieceSize. Change the two together.
    puzzle->targetPuzzleSize = 6;
    game = root->AddComponent<JigsawPuzzleGame>();
    game->SetPuzzleImage(Solid(300, "picture"));
    eng::GameObject* board = eng::GameObject::Create("BoardPlace");
    board->transform().set_position(kBoard);
    game->boardPosition = &board->transform();
    eng::GameObject* tray = eng::GameObject::Create("Tray");
    tray->transform().set_position(kTray);
    game->piecesRect = &tray->transform();
    game->bg = eng::GameObject::Create("Bg")->AddComponent<eng::SpriteRenderer>();
    // The listener notes whether the event still carries a pointer, which is how the tests tell a
    // snap under the finger from one made by lifting it.
    game->pieceSuccess.Add([this](const nautilo::DragEventData& d) {
      ++placed;
      fingerDownAtSuccess = d.dragPointer != nullptr;
    });
    game->allPieceSuccess.Add([this] { ++completed; });
    root->SetActive(true);
    if (host) {
      // The step gets its jigsaw before its host is switched on, because the voice line is
      // expected as soon as Build returns.
      step->jigsaw = game;
      host->SetActive(true);
    }
    Frames(2);
  }

  // Indexes the tray order, which is shuffled, and not pieceIndex. Placed pieces leave the list,
  // so the same j can mean another piece after each snap.
  JigsawPiece* TrayPiece(int j) const { return puzzle->curPieces[static_cast<size_t>(j)].get(); }
  // Works the place out from the board alone, so it can check the game's own layout. Piece 5 is
  // column 2, row 1: x = -3 + 1 * 2 = -1 and y = 0. It holds for three columns only.
  eng::Vec2 PlaceOf(const JigsawPiece* piece) const {
    const int c = piece->pieceIndex % 3;
    const int r = piece->pieceIndex / 3;
    return {kBoard.x + static_cast<float>(c - 1) * kPieceSize, kBoard.y - static_cast<float>(r - 1) * kPieceSize};
  }
  // Carries the piece to `to` in small moves; lifts the finger unless told.
  void Carry(const JigsawPiece* piece, eng::Vec2 to, bool lift = true) {
    // Copied before the press, so the path stays a straight line from the start although the piece
    // moves with the finger.
    const eng::Vec3 at = piece->transform().position();
    app().PressWorld({at.x, at.y});
    Frames(1);
    for (int i = 1; i <= 8; ++i) {
      // Eighths end at exactly 1, so the last move lands on `to` itself.
      const float t = static_cast<float>(i) / 8;
      app().MoveWorld({at.x + (to.x - at.x) * t, at.y + (to.y - at.y) * t});
      Frames(1);
    }
    // The finger is still down here, and the caller has to release it.
    if (!lift) return;
    app().ReleaseWorld(to);
    Frames(1);
  }

  eng::GameObject* root = nullptr;
  JigsawPuzzle* puzzle = nullptr;
  JigsawPuzzleGame* game = nullptr;
  nautilo::Fish_Puzzle* step = nullptr;
  int placed = 0;
  // Counts the jigsaw's own allPieceSuccess, while `completes` below counts the hosting step's
  // completion, which comes later.
  int completed = 0;
  int completes = 0;
  bool fingerDownAtSuccess = false;
};

TEST_F(JigsawTest, TheBoardItsPlacesAndAtMostThreeShrunkTiltedPiecesInTheTray) {
  Build(Cut(3, 3, "test 3x3"));
  ASSERT_EQ(puzzle->allPieces.size(), 9u);
  EXPECT_FLOAT_EQ(puzzle->PieceSize(), kPieceSize);
  EXPECT_EQ(puzzle->board->transform().position(), kBoard);
  // The 3-unit picture is stretched to the 6-unit target, hence a scale of 2.
  EXPECT_FLOAT_EQ(puzzle->board->transform().localScale().x, 2);
  EXPECT_EQ(puzzle->background->GetComponent<eng::SpriteRenderer>()->sortingOrder(), JigsawPuzzle::BACKGROUND_ORDER);
  EXPECT_EQ(puzzle->puzzleLine->GetComponent<eng::SpriteRenderer>()->sortingOrder(), JigsawPuzzle::PUZZLE_LINE_ORDER);
  EXPECT_TRUE(game->bg->enabled());

  auto* drag = root->GetComponent<nautilo::DragGame_OneToOne>();
  ASSERT_EQ(drag->successRanges.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    JigsawPiece* piece = puzzle->allPieces[static_cast<size_t>(i)].get();
    EXPECT_EQ(piece->pieceIndex, i);
    EXPECT_EQ(piece->gameObject().name(), "picece_" + std::to_string(i));
    EXPECT_EQ(drag->GetIndexOfDragItem(piece->GetComponent<nautilo::DragItem>()), i);
    // Range i belongs to item i. For piece 0 both sides should give (-5, 2).
    const eng::Vec3 target = drag->successRanges[static_cast<size_t>(i)]->transform().position();
    EXPECT_NEAR(target.x, PlaceOf(piece).x, 1e-4f);
    EXPECT_NEAR(target.y, PlaceOf(piece).y, 1e-4f);
    EXPECT_FLOAT_EQ(piece->GetComponent<eng::CircleCollider2D>()->radius(), kPieceSize * 0.5f);
    EXPECT_EQ(piece->GetComponent<eng::SortingGroup>()->sortingOrder(), 10);
    // The picture under the mask is shifted so the mask shows this piece's part.
    eng::Transform* img = piece->transform().Find("mask/img");
    ASSERT_NE(img, nullptr);
    // The shift is the offset negated: piece 0 at (-1, 1) has its picture at (1, -1).
    EXPECT_EQ(img->localPosition(), eng::Vec3(-eng::Vec3(puzzle->data->piecesOffset[static_cast<size_t>(i)], 0)));
    EXPECT_EQ(piece->transform().parent(), game->piecesRect.get());
    // The board's scale of 2 times a shrink between 0.45 and 0.55, so 0.9 to 1.1.
    const float scale = piece->transform().localScale().x;
    EXPECT_TRUE(scale >= 2 * 0.45f - 1e-4f && scale <= 2 * 0.55f + 1e-4f) << scale;
    // A tilt of -20 degrees reads back as 340.
    const float tilt = piece->transform().localEulerAngles().z;
    EXPECT_TRUE(std::abs(tilt - 20) < 1e-3f || std::abs(tilt - 340) < 1e-3f) << tilt;
  }
  const float trayY[] = {-1.4f, -3.4f, -5.4f};
  // This loop goes by tray order, unlike the one above, since only the first three in the queue
  // are laid out.
  for (int j = 0; j < 9; ++j) {
    const eng::Vec3 local = TrayPiece(j)->transform().localPosition();
    if (j < 3) {
      EXPECT_NEAR(local.y, trayY[j], 1e-4f);
      EXPECT_LE(std::abs(local.x), 0.22f + 1e-4f);
    } else {
      EXPECT_EQ(local, JigsawPuzzleGame::PARKED) << "waiting out of sight";
    }
  }
}

TEST_F(JigsawTest, APieceSnapsInOnlyOnItsOwnPlaceBeforeTheFingerLiftsAndTheNextMovesUp) {
  Build(Cut(3, 3, "test 3x3"));
  JigsawPiece* piece = TrayPiece(0);
  // Taken now, while it is fourth in the queue. Once the first piece is placed it is found at
  // index 2.
  JigsawPiece* next = TrayPiece(3);
  const eng::Vec3 home = piece->transform().position();
  // Someone else's place: not taken, and it glides back to the tray.
  JigsawPiece* other = puzzle->allPieces[static_cast<size_t>((piece->pieceIndex + 4) % 9)].get();
  // Adding 4 modulo 9 never gives the piece's own index: 0 goes to 4 and 7 goes to 2.
  Carry(piece, PlaceOf(other));
  Frames(10);
  EXPECT_EQ(placed, 0);
  EXPECT_FALSE(piece->isSuccess);
  EXPECT_NEAR((piece->transform().position() - home).Length(), 0, 1e-3f);
  EXPECT_EQ(puzzle->curPieces.size(), 9u);

  Carry(piece, PlaceOf(piece), false);
  EXPECT_EQ(placed, 1) << "it snaps in while the finger is still down";
  EXPECT_TRUE(fingerDownAtSuccess);
  EXPECT_TRUE(piece->isSuccess);
  EXPECT_EQ(piece->transform().parent(), &puzzle->board->transform());
  const eng::Vec2 offset = puzzle->data->piecesOffset[static_cast<size_t>(piece->pieceIndex)];
  // The local position is the plain offset because the parent board carries the scale: (-1, 1)
  // doubled and added to the board gives (-5, 2).
  EXPECT_EQ(piece->transform().localPosition(), eng::Vec3(offset, 0));
  EXPECT_NEAR(piece->transform().position().x, PlaceOf(piece).x, 1e-4f);
  EXPECT_NEAR(piece->transform().position().y, PlaceOf(piece).y, 1e-4f);
  app().ReleaseWorld(PlaceOf(piece));
  Frames(5);
  EXPECT_NEAR(piece->transform().position().x, PlaceOf(piece).x, 1e-4f) << "it stays on its place";
  ASSERT_EQ(puzzle->curPieces.size(), 8u);
  // The tray closes up in shuffled order and the fourth piece comes in.
  EXPECT_EQ(TrayPiece(2), next);
  EXPECT_NEAR(next->transform().localPosition().y, -5.4f, 1e-4f);
  EXPECT_NEAR(TrayPiece(0)->transform().localPosition().y, -1.4f, 1e-4f);
  // The former fifth piece is now at index 3 and must still wait, so the tray never shows a
  // fourth.
  EXPECT_EQ(TrayPiece(3)->transform().localPosition(), JigsawPuzzleGame::PARKED);
  EXPECT_EQ(completed, 0);
}

TEST_F(JigsawTest, TheLastPieceFadesThePiecesOverThePictureAndTwinklesOnce) {
  Build(Cut(3, 3, "test 3x3"));
  for (int n = 0; n < 9; ++n) {
    // A placed piece leaves the queue, so index 0 is a new piece on each round.
    JigsawPiece* piece = TrayPiece(0);
    Carry(piece, PlaceOf(piece));
  }
  EXPECT_EQ(placed, 9);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(eng::FindObjectsOfType<nautilo::Effect_Twinkle>().empty());
  Frames(1);
  EXPECT_FALSE(puzzle->puzzleLine) << "the outline goes at once";
  // Fifteen frames after the last carry is about half a second, so the fade should be midway. The
  // wide alpha band allows for the frames that pass between the snap and the lift.
  Frames(14);
  for (const auto& h : puzzle->allPieces) {
    // Stops the test before a piece that went too early is dereferenced.
    ASSERT_TRUE(h);
    for (auto* ren : h->gameObject().GetComponentsInChildren<eng::SpriteRenderer>(true)) {
      EXPECT_GT(ren->color().a, 0.2f);
      EXPECT_LT(ren->color().a, 0.8f);
    }
  }
  Frames(16);
  for (const auto& h : puzzle->allPieces) EXPECT_FALSE(h) << "each piece goes after its fade";
  EXPECT_TRUE(puzzle->background) << "the whole picture stays";
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

TEST_F(JigsawTest, ACutOfAnotherSizeIsRefusedByNameAndNothingIsLaidOut) {
  // Twelve pieces on a 400 by 300 px picture.
  Build(Cut(4, 3, "reef 4x3"));
  EXPECT_TRUE(puzzle->allPieces.empty());
  EXPECT_FALSE(puzzle->board);
  EXPECT_FALSE(game->bg->enabled());
  EXPECT_EQ(logs().Errors(), 1) << logs().Dump();
  EXPECT_NE(logs().Dump().find("jigsaw cut \"reef 4x3\" is 4x3"), std::string::npos) << logs().Dump();
}

TEST_F(JigsawTest, TheFishStepVoicesThePuzzleAnswersEachPieceAndCompletesOnceAfterThePicture) {
  Build(Cut(3, 3, "test 3x3"), true);
  EXPECT_EQ(played["fish_zuri_puzzle"], 1);
  for (int n = 0; n < 9; ++n) {
    JigsawPiece* piece = TrayPiece(0);
    Carry(piece, PlaceOf(piece));
    // Checked on every round, so a piece that sounded twice or stayed silent is caught at once.
    EXPECT_EQ(played["snap"], n + 1);
  }
  EXPECT_EQ(played["finish03"], 1);
  EXPECT_EQ(played["fish_zuri_puzzle_done"], 1);
  // Stops three frames short of the delay, at 30 frames a second, and the six frames that follow
  // carry it past the end.
  Frames(static_cast<int>(nautilo::Fish_Puzzle::COMPLETE_DELAY * 30) - 3);
  EXPECT_EQ(completes, 0);
  Frames(6);
  EXPECT_EQ(completes, 1);
  // Two more seconds, in which a second completion would show.
  Frames(60);
  EXPECT_EQ(completes, 1);
}

}  // namespace
}  // namespace whale_test
