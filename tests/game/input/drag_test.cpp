// The drag framework: which collider a press picks up, carrying by every
// finger's drag, dropping by any release, the state reactions of DragItem
// and the snap-back, on real objects through the headless app's pointers.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "drag_fixture.h"
#include "eng/scene/transform.h"
#include "game/input/drag_controller.h"
#include "game/input/drag_game_one_target.h"

namespace input_test {
namespace {

using EState = DragController::EDragState;

// Presses, moves and releases simulated fingers on real colliders and checks what the drag
// controller picks, how the carried item follows and how DragItem reacts to its states. Some tests
// use a bare DragController with colliders registered by hand, others a whole game with no target
// set, where a drop fails. Carrying is gradual: a drag event moves the item half the remaining way
// to the finger that picked it, so many expected places are results of repeated halving. A frame
// lasts 1/30 s, so the 0.1 s glide home takes three. A null collider is named "none", which lets
// an expected miss be written like a pick.
std::string NameOf(const eng::Collider2D* c) { return c ? c->gameObject().name() : "none"; }

// Brings angles above 180 into the negative range, so 340 reads as -20. Without this, a rotation a
// hair below zero could read as nearly 360 and fail a comparison with 0.
float ZAngle(const eng::Transform& t) {
  const float z = t.rotation().EulerZ();
  return z > 180 ? z - 360 : z;
}

TEST_F(DragTest, APressPicksUpTheTopColliderOnly) {
  struct Thing {
    Piece piece;
    bool draggable = true;
  };
  struct Case {
    const char* name;
    std::vector<Thing> things;  // all over the press point
    const char* picked;
  };
  // In the order case the winner is created first, in the layer case second, so creation order
  // cannot explain both results. The cover case shows that only the topmost collider counts: a
  // plain one there blocks the press instead of letting it through to the item below.
  const Case cases[] = {
      {"the higher sorting layer", {{{"low", {}, "Default"}}, {{"high", {}, "WorldUI"}}}, "high"},
      {"the higher order on one layer", {{{"back", {}, "Default", 5}}, {{"front", {}, "Default", 1}}}, "back"},
      {"visual bounds beat a higher layer",
       {{{"bounded", {}, "Default", 0, true}}, {{"top", {}, "Popup", 9}}},
       "bounded"},
      {"a cover that is not draggable", {{{"item", {}, "Default"}}, {{"cover", {}, "WorldUI"}, false}}, "none"},
      {"a draggable item over a plain one", {{{"plain", {}, "WorldUI"}, false}, {{"item", {}, "Popup"}}}, "item"},
  };
  DragController* drag = eng::GameObject::Create("Drag")->AddComponent<DragController>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<eng::GameObject*> made;
    for (const Thing& t : c.things) {
      made.push_back(MakePiece(t.piece));
      if (t.draggable) drag->AddDraggingItem(made.back()->GetComponent<eng::Collider2D>());
    }
    // The boxes are centred on the origin and reach from -1 to 1, so this point lies inside every
    // one of them.
    app().PressWorld({0.5f, 0.5f});
    Frames(1);
    EXPECT_EQ(NameOf(drag->currentDragItem()), c.picked);
    // The std::string makes this a comparison of text; two bare char pointers would be compared by
    // address.
    EXPECT_EQ(drag->state(), c.picked == std::string("none") ? EState::Normal : EState::Dragging);
    app().ReleaseWorld({0.5f, 0.5f});
    Frames(1);
    EXPECT_EQ(drag->state(), EState::Normal);
    // The controller serves all cases, so it has to forget these colliders before their objects
    // are destroyed.
    drag->RemoveAllItems();
    for (eng::GameObject* go : made) eng::Destroy(go);
    Frames(1);
  }
}

TEST_F(DragTest, ASecondFingerCannotStealButItsDragsCarryAndItsReleaseDrops) {
  eng::GameObject* a = MakePiece({"a", {-4, 0}});
  eng::GameObject* b = MakePiece({"b", {4, 0}});
  DragController* drag = eng::GameObject::Create("Drag")->AddComponent<DragController>();
  drag->AddDraggingItems(
      std::vector<eng::Collider2D*>{a->GetComponent<eng::Collider2D>(), b->GetComponent<eng::Collider2D>()});
  std::vector<std::string> events;
  // Logs the states as numbers, where 0 is Normal and 1 is Dragging. The expected list below also
  // fixes the order: the state change is announced before the item event that belongs to it.
  drag->stateChanged.Add([&](EState from, EState to) {
    events.push_back("state " + std::to_string(static_cast<int>(from)) + ">" + std::to_string(static_cast<int>(to)));
  });
  drag->itemSelected.Add([&](const DragEventData& d) { events.push_back("selected " + NameOf(d.dragObj.get())); });
  drag->itemDeSelected.Add([&](const DragEventData& d) { events.push_back("deselected " + NameOf(d.dragObj.get())); });

  app().PressWorld({-3.5f, 0.5f}, 0);  // finger 0 picks up a off its centre and stays there
  Frames(1);
  app().PressWorld({4, 0}, 1);  // finger 1 on b: ignored while a is carried
  Frames(1);
  EXPECT_EQ(NameOf(drag->currentDragItem()), "a");
  for (int i = 1; i <= 4; ++i) {
    app().MoveWorld({4, 1.0f * i}, 1);
    Frames(1);
  }
  // Finger 1's four drags (each move of 72 px is past the threshold) pull a
  // toward finger 0, which has not moved, closing 15/16 of the gap; b stays put.
  EXPECT_EQ(At(*b->GetComponent<eng::Collider2D>()), (eng::Vec2{4, 0}));
  // The item's centre is drawn to the finger itself and the grab offset is not kept. The offset of
  // 0.5 halves four times, 0.25, 0.125, 0.0625, 0.03125, which puts x at -3.53125 and y at
  // 0.46875.
  EXPECT_NEAR(At(*a->GetComponent<eng::Collider2D>()).x, -3.5f - 0.5f / 16, 1e-4);
  EXPECT_NEAR(At(*a->GetComponent<eng::Collider2D>()).y, 0.5f - 0.5f / 16, 1e-4);
  app().ReleaseWorld({4, 4}, 1);
  Frames(1);
  EXPECT_EQ(drag->state(), EState::Normal) << "the second finger's release drops";
  EXPECT_EQ(events, (std::vector<std::string>{"state 0>1", "selected a", "state 1>0", "deselected a"}));
  // Finger 0 was still down when the carry ended, so its release arrives with nothing carried and
  // must not add a second "deselected".
  app().ReleaseWorld({-3.5f, 0.5f}, 0);
  Frames(1);
  EXPECT_EQ(events.size(), 4u) << "the picking finger's later release drops nothing more";
}

TEST_F(DragTest, EveryDragEventOfAnyFingerClosesHalfTheGapToThePickingFinger) {
  eng::GameObject* a = MakePiece({"a", {0, 0}});
  DragController* drag = eng::GameObject::Create("Drag")->AddComponent<DragController>();
  drag->AddDraggingItem(a->GetComponent<eng::Collider2D>());
  app().PressWorld({0, 0}, 0);
  Frames(1);
  // Finger 0 jumps 4 units in one move: one drag event, the item halfway.
  app().MoveWorld({4, 0}, 0);
  Frames(1);
  EXPECT_NEAR(a->transform().position().x, 2, 1e-3);
  // Then finger 1 drags ten frames while finger 0 stays still.
  app().PressWorld({-6, -3}, 1);
  Frames(1);
  for (int i = 1; i <= 10; ++i) {
    app().MoveWorld({-6, -3 + 0.25f * i}, 1);
    Frames(1);
  }
  // Finger 1's first move (18 px) is already a drag: ten halvings of 2 units.
  const float gap = 4 - a->transform().position().x;
  // The tolerance tells the number of drag events apart: ten halvings leave about 0.00195, nine
  // would leave 0.0039.
  EXPECT_NEAR(gap, 2.0f / 1024, 1e-4);
  // Finger 1 moved upwards far to the left, yet y stays 0: its drags set the pace, while the goal
  // is finger 0.
  EXPECT_NEAR(a->transform().position().y, 0, 1e-4);
}

TEST_F(DragTest, AnItemReleasedOffScreenStillDrops) {
  DragItem* item = MakeItem({"shell", {0, 0}});
  auto* game = MakeGame<nautilo::DragGame_OneTarget>({item}, [](auto&) {});
  Frames(1);
  app().PressWorld({0, 0});
  Frames(1);
  // Move and Release take screen pixels, unlike the World calls. At 72 px a unit, x = -60 is about
  // -9.7 in world units, beyond the left edge at about -8.9.
  app().Move({-60, 360});  // past the left edge of the 1280 x 720 screen
  Frames(1);
  app().Release({-60, 360});
  Frames(1);
  EXPECT_EQ(game->dragController()->state(), EState::Normal);
  EXPECT_EQ(log, (std::vector<std::string>{"selected shell", "fail shell", "deselected shell"}));
  Frames(4);
  EXPECT_EQ(item->DragState(), DragState::Normal);
  EXPECT_EQ(At(*item), (eng::Vec2{0, 0})) << "glided back from off screen";
}

// --- DragItem's reactions

TEST_F(DragTest, StateReactionsSetOrderSpriteAndPoseByState) {
  struct Case {
    const char* name;
    bool changeTransform;
    std::vector<DragState> states;  // given in order, a frame apart
    // Read one frame after the last state is set, when a failed item is still gliding and
    // therefore keeps its drag order.
    int order;                      // sorting order right after the last
    const char* sprite;             // "" for none
    std::vector<DragState> announced;
    DragState settled;   // the state 0.2 s later
    float angle, scale;  // the pose 0.2 s later
  };
  using S = DragState;
  // Only dragSprite is assigned, so placing and failing leave the renderer without a sprite until
  // Normal restores the original. Going straight from Drag to Normal does not undo the pose: the
  // turn and scale still reach 30 and 1.5. Only a fail brings them back to 0 and 1. Without
  // changeTransform there is nothing to wait for, and listeners hear Normal in place of the fail
  // or the placing.
  const Case cases[] = {
      {"picked up", true, {S::Drag}, 10, "drag", {S::Drag}, S::Drag, 30, 1.5f},
      {"put back", true, {S::Drag, S::Normal}, 3, "origin", {S::Drag, S::Normal}, S::Normal, 30, 1.5f},
      {"placed keeps the pose",
       true,
       {S::Drag, S::DragComplete},
       3,
       "",
       {S::Drag, S::DragComplete},
       S::DragComplete,
       30,
       1.5f},
      {"failed glides back, then Normal",
       true,
       {S::Drag, S::DragFail},
       10,
       "",
       {S::Drag, S::DragFail, S::Normal},
       S::Normal,
       0,
       1},
      {"no transform: a fail is Normal at once",
       false,
       {S::Drag, S::DragFail},
       3,
       "origin",
       {S::Drag, S::Normal},
       S::Normal,
       0,
       1},
      {"no transform: a placing is Normal at once",
       false,
       {S::Drag, S::DragComplete},
       3,
       "origin",
       {S::Drag, S::Normal},
       S::Normal,
       0,
       1},
  };
  float x = -7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DragItem* item = MakeItem({"origin", {x, 0}, "Default", 3});
    x += 2.5f;
    item->changeSprite = true;
    item->dragSprite = TestSprite("drag");
    item->changeTransform = c.changeTransform;
    item->dragOrder = 10;
    item->dragTransformData.rotation = eng::Quat::EulerZ(30);
    item->dragTransformData.scale = {1.5f, 1.5f, 1};
    std::vector<DragState> announced;
    // Added before the first frame, so the expected lists also show that building the reactions
    // announces no state.
    item->stateChanged.Add([&](DragState s) { announced.push_back(s); });
    Frames(1);  // the reactions are built on the first frame
    ASSERT_EQ(item->changesByState().size(), c.changeTransform ? 3u : 2u);
    for (DragState s : c.states) {
      item->SetDragState(s);
      Frames(1);
    }
    const auto* renderer = item->GetComponent<eng::SpriteRenderer>();
    EXPECT_EQ(item->GetComponent<eng::SortingGroup>()->sortingOrder(), c.order);
    EXPECT_EQ(renderer->sprite() ? renderer->sprite()->name() : "", c.sprite);
    // Six frames are 0.2 s, so the 0.1 s glide and the return to Normal are over before the
    // settled values are read.
    Frames(6);
    EXPECT_EQ(announced, c.announced);
    EXPECT_EQ(item->DragState(), c.settled);
    EXPECT_NEAR(ZAngle(item->transform()), c.angle, 0.01);
    EXPECT_NEAR(item->transform().localScale().x, c.scale, 1e-4);
  }
}

TEST_F(DragTest, AFailedDropGlidesBackToThePickUpPoseIn0_1Seconds) {
  DragItem* item = MakeItem({"crab", {-4, -2}, "Default", 3});
  item->dragOrder = 8;
  item->dragTransformData.rotation = eng::Quat::EulerZ(-20);
  item->dragTransformData.scale = {1.2f, 1.2f, 1};
  auto* game = MakeGame<nautilo::DragGame_OneTarget>({item}, [](auto&) {});
  Frames(1);
  DragTo({-4, -2}, {3, 2}, 6);
  ASSERT_EQ(log, (std::vector<std::string>{"selected crab", "fail crab", "deselected crab"}));
  EXPECT_EQ(item->DragState(), DragState::DragFail);
  EXPECT_EQ(item->GetComponent<eng::SortingGroup>()->sortingOrder(), 8) << "on top while it glides";
  const eng::Vec2 dropped = At(*item);
  // The finger moves 7/6 units a step in x and the item closes half the gap each time, so after
  // six steps it lags by about 1.15 and is let go near x = 1.85.
  EXPECT_GT(dropped.x, 1);
  Frames(1);
  EXPECT_GT(At(*item).x, -4 + 0.5f) << "still on its way after one frame";
  EXPECT_LT(At(*item).x, dropped.x);
  Frames(2);  // 0.1 s after the drop
  EXPECT_EQ(At(*item), (eng::Vec2{-4, -2}));
  EXPECT_NEAR(ZAngle(item->transform()), 0, 1e-3);
  EXPECT_NEAR(item->transform().localScale().x, 1, 1e-5);
  // The pose is home after three frames, but the state and the sorting order are only required to
  // be back one frame later.
  Frames(1);
  EXPECT_EQ(item->DragState(), DragState::Normal);
  EXPECT_EQ(item->GetComponent<eng::SortingGroup>()->sortingOrder(), 3);
  EXPECT_EQ(game->dragController()->state(), EState::Normal);
}

// --- mended faults

TEST_F(DragTest, AnItemCaughtAgainMidGlideFollowsTheFingerNotTheOldGlide) {
  DragItem* item = MakeItem({"fish", {-4, 0}});
  MakeGame<nautilo::DragGame_OneTarget>({item}, [](auto&) {});
  Frames(1);
  DragTo({-4, 0}, {2, 0}, 4);
  Frames(1);  // gliding back
  ASSERT_EQ(item->DragState(), DragState::DragFail);
  const eng::Vec2 caught = At(*item);
  // Makes sure the item is really caught on its way. If it were already home, the checks below
  // would pass without testing anything.
  ASSERT_GT(caught.x, -4 + 0.5f);
  log.clear();
  // Pressing exactly on the item's centre leaves no sideways gap to close, so any change of x
  // during the carry must come from the old glide.
  app().PressWorld(caught);
  Frames(1);
  float y = caught.y;
  for (int i = 1; i <= 6; ++i) {  // carried up and away for 0.2 s
    app().MoveWorld(caught + eng::Vec2{0, 0.5f * i});
    Frames(1);
    // The first move opens a gap of 0.5 and closes half of it, a rise of 0.25. Later rises are
    // larger, 0.375 and then about 0.44, so 0.2 is a floor that a free carry clears in every
    // frame.
    EXPECT_GT(At(*item).y, y + 0.2f) << "the leftover glide held it back in carry frame " << i;
    EXPECT_NEAR(At(*item).x, caught.x, 1e-3) << "the leftover glide pulled it sideways";
    y = At(*item).y;
  }
  const eng::Vec2 finger = caught + eng::Vec2{0, 3};
  EXPECT_EQ(item->DragState(), DragState::DragFail) << "the leftover timer reset it while carried";
  EXPECT_EQ(log, std::vector<std::string>{}) << "no second itemSelected";
  app().ReleaseWorld(finger);
  Frames(5);
  EXPECT_EQ(log, (std::vector<std::string>{"fail fish", "deselected fish"}));
  // Home is still the place of the first pick-up; the second catch must not replace it with the
  // point in mid glide.
  EXPECT_EQ(At(*item), (eng::Vec2{-4, 0})) << "back to where it was first picked up";
  EXPECT_EQ(item->DragState(), DragState::Normal);
}

TEST_F(DragTest, TheCarryHoldsThePickingRecordAfterItsTouchIsGone) {
  DragItem* item = MakeItem({"star", {0, 0}});
  auto* game = MakeGame<nautilo::DragGame_OneTarget>({item}, [](auto&) {});
  Frames(1);
  app().PressWorld({0, 0}, 0);
  Frames(1);
  // One drag event takes the item halfway, to x = -1, and leaves a gap of 1 for the second
  // finger's drags to close.
  app().MoveWorld({-2, 0}, 0);
  Frames(1);
  game->set_enabled(false);  // the game stops listening; the carry stays
  app().ReleaseWorld({-2, 0}, 0);
  Frames(1);  // finger 0's record is dropped by the pointer source
  ASSERT_EQ(InputController::Instance()->activeTouchCount(), 0);
  game->set_enabled(true);
  ASSERT_EQ(game->dragController()->state(), EState::Dragging);
  // A new touch may be made where the old record lay; the carry must still
  // point at the old one (its last place), not at the newcomer.
  app().PressWorld({5, 3}, 1);
  Frames(1);
  EXPECT_NE(game->dragController()->dragPointer(), InputController::Instance()->touches().front().get());
  // Eight drags halve the remaining gap of 1 to 1/256, about 0.004, which is inside the 0.01
  // allowed below. Had the carry followed the new touch, the item would have ended up near (5, 1).
  for (int i = 1; i <= 8; ++i) {
    app().MoveWorld({5, 3 - 0.25f * i}, 1);
    Frames(1);
  }
  EXPECT_LT((At(*item) - eng::Vec2{-2, 0}).Length(), 0.01f);
  app().ReleaseWorld({5, 1}, 1);
  Frames(1);
  EXPECT_EQ(game->dragController()->state(), EState::Normal);
}

}  // namespace
}  // namespace input_test
