// Drag games: the one-target and one-to-one judges, checkWhileDragging,
// shufflePosition, showing and hiding the items, and the position getters.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "drag_fixture.h"
#include "eng/core/random.h"
#include "eng/scene/transform.h"
#include "game/input/drag_game_one_target.h"
#include "game/input/drag_game_one_to_one.h"
#include "game/input/position_getter.h"

namespace input_test {
namespace {

using Log = std::vector<std::string>;
using nautilo::DragGame_OneTarget;
using nautilo::DragGame_OneToOne;

// Drives drag games with simulated fingers and compares the recorded events, item states and
// positions with the judging rules. A drag test builds its items and targets first, then hands the
// items to MakeGame, which applies the options while the game object is still inactive, so they
// are in place when the game wakes. Tests that check where a failed item ends run a few frames
// after the drop, because it needs about 0.1 s to glide home. The position getter tests at the end
// need neither app nor game.
class DragGameTest : public DragTest {
protected:
  // Three items on the bottom row, drawn above the targets.
  std::vector<DragItem*> Row() {
    // The pieces are 2 wide and stand 5 apart, so a press on one centre can never touch a
    // neighbour. The braces also fix the creation order, which makes the vector index match the
    // digit in the name.
    return {MakeItem({"i0", {-5, -3}, "Character"}), MakeItem({"i1", {0, -3}, "Character"}),
            MakeItem({"i2", {5, -3}, "Character"})};
  }
  eng::Collider2D* Target(const std::string& name, eng::Vec2 at) {
    return MakePiece({name, at, "Default"})->GetComponent<eng::Collider2D>();
  }
};

TEST_F(DragGameTest, OneTargetTakesTheListedItemsAndSendsTheRestBack) {
  const std::vector<DragItem*> items = Row();
  eng::Collider2D* basket = Target("basket", {0, 3});
  auto* game = MakeGame<DragGame_OneTarget>(items, [&](DragGame_OneTarget& g) {
    g.successRange = basket;
    g.successItemIndexes = {0, 2};
  });
  Frames(1);
  struct Case {
    const char* name;
    int item;
    eng::Vec2 dropAt;
    Log heard;
    DragState settled;
  };
  // The basket spans x -1 to 1 and y 2 to 4, so (0.5, 3) and (-0.5, 2.5) are on it and (4, 3) is
  // beside it. The successful drop comes last because that item stays where it was put.
  const Case cases[] = {
      {"an unlisted item on the target", 1, {0.5f, 3}, {"selected i1", "wrong i1", "deselected i1"}, DragState::Normal},
      {"a listed item beside the target", 2, {4, 3}, {"selected i2", "fail i2", "deselected i2"}, DragState::Normal},
      {"a listed item on the target",
       0,
       {-0.5f, 2.5f},
       {"selected i0", "success i0", "deselected i0"},
       DragState::DragComplete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    const eng::Vec2 start = At(*items[c.item]);
    DragTo(start, c.dropAt);
    // Five frames are 0.17 s, enough for the 0.1 s glide, so a sent back item is compared at rest.
    Frames(5);
    EXPECT_EQ(log, c.heard);
    EXPECT_EQ(items[c.item]->DragState(), c.settled);
    // The carried item trails the finger, so a placed one need not lie exactly at dropAt; only its
    // having left the start is checked.
    if (c.settled == DragState::Normal) EXPECT_EQ(At(*items[c.item]), start) << "glided back";
    else EXPECT_NE(At(*items[c.item]), start) << "stays where it was put";
  }
  // A placed item can no longer be picked up; it keeps its index.
  log.clear();
  DragTo(At(*items[0]), {-6, 0});
  EXPECT_EQ(log, Log{});
  EXPECT_EQ(game->GetIndexOfDragItem(items[0]), 0);
  EXPECT_FALSE(game->dragController()->IsDraggable(items[0]->ClickRange()));
}

TEST_F(DragGameTest, OneToOneJudgesEachItemByItsOwnTargetAndIndexesShiftOnRemove) {
  const std::vector<DragItem*> items = Row();
  eng::Collider2D* t0 = Target("t0", {-5, 3});
  eng::Collider2D* t1 = Target("t1", {0, 3});
  eng::Collider2D* t2 = Target("t2", {5, 3});
  auto* game = MakeGame<DragGame_OneToOne>(items, [&](DragGame_OneToOne& g) { g.successRanges = {t0, t1, t2}; });
  Frames(1);
  DragTo(At(*items[1]), {-5, 3});  // on another item's target: never Wrong
  // Lets i1 finish gliding back to (0, -3), where the later drag expects to find it.
  Frames(5);
  DragTo(At(*items[2]), {5, 3});
  EXPECT_EQ(log, (Log{"selected i1", "fail i1", "deselected i1", "selected i2", "success i2", "deselected i2"}));

  // Without i0, i1 is index 0 and its target is t0.
  game->RemoveItem(*items[0]);
  EXPECT_EQ(game->GetIndexOfDragItem(items[1]), 0);
  EXPECT_EQ(game->GetIndexOfDragItem(items[0]), -1);
  log.clear();
  // i0 still stands at its start with its collider, so the press does hit it; only its missing
  // registration keeps the log empty.
  DragTo(At(*items[0]), {0, 3});  // no longer registered: not picked up
  DragTo(At(*items[1]), {-5, 3});
  EXPECT_EQ(log, (Log{"selected i1", "success i1", "deselected i1"}));

  // An index without a target entry fails instead of reading past the list.
  game->successRanges.resize(0);
  DragItem* extra = MakeItem({"extra", {-7, 0}});
  game->AddItem(*extra);
  log.clear();
  // The target list is now empty, so whatever index the new item received has no entry. The finger
  // ends on t0, which shows that the collider alone does not make a success.
  DragTo({-7, 0}, {-5, 3});
  EXPECT_EQ(log, (Log{"selected extra", "fail extra", "deselected extra"}));
}

TEST_F(DragGameTest, CheckWhileDraggingPlacesTheItemTheMomentTheFingerIsOnTarget) {
  const std::vector<DragItem*> items = Row();
  eng::Collider2D* basket = Target("basket", {0, 3});
  auto* game = MakeGame<DragGame_OneTarget>(items, [&](DragGame_OneTarget& g) {
    g.successRange = basket;
    g.successItemIndexes = {1};
    g.checkWhileDragging = true;
  });
  Frames(1);
  app().PressWorld({0, -3});
  Frames(1);
  // The finger stops at y = -1.5, 0 and 1.5. With the gap halved on each move, the item's centre
  // follows at -2.25, -1.125 and about 0.19.
  for (int i = 1; i <= 3; ++i) {  // up to y = 1.5: the basket spans 2 to 4
    app().MoveWorld({0, -3 + 1.5f * i});
    Frames(1);
  }
  EXPECT_EQ(log, Log{"selected i1"}) << "not yet over the target";
  // This move brings the item's centre only to about y = 1.34, still below the basket's lower edge
  // at 2, so a test of that centre would not place it yet.
  app().MoveWorld({0, 2.5f});
  Frames(1);
  EXPECT_EQ(log, (Log{"selected i1", "success i1", "deselected i1"})) << "placed before the release";
  EXPECT_EQ(items[1]->DragState(), DragState::DragComplete);
  const eng::Vec2 placed = At(*items[1]);
  app().MoveWorld({0, 4.5f});
  Frames(1);
  app().ReleaseWorld({0, 4.5f});
  Frames(1);
  EXPECT_EQ(log.size(), 3u) << "the release does nothing more";
  EXPECT_EQ(At(*items[1]), placed) << "no longer carried";

  // An unlisted item over the target is Wrong, not Success: carried on,
  // judged at its release.
  log.clear();
  game->checkWhileDragging = true;
  // The four steps end at (0.5, 3), and only that last one is over the basket. A single "wrong" in
  // the log means the check during the drag reported nothing for it.
  DragTo({5, -3}, {0.5f, 3});
  EXPECT_EQ(log, (Log{"selected i2", "wrong i2", "deselected i2"}));
}

TEST_F(DragGameTest, ShufflePositionDealsTheStartPlacesAnew) {
  const std::vector<eng::Vec2> starts{{-5, -3}, {0, -3}, {5, -3}};
  bool moved = false;
  // A fair shuffle of three places leaves them unchanged about once in six, so a single seed
  // proves little. Each round checks that no place is lost or doubled, and movement is only asked
  // for over all twelve.
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    eng::Random::Current().Seed(seed);
    std::vector<DragItem*> items;
    for (size_t i = 0; i < starts.size(); ++i) items.push_back(MakeItem({"s" + std::to_string(i), starts[i]}));
    auto* game = MakeGame<DragGame_OneTarget>(items, [](DragGame& g) { g.shufflePosition = true; });
    std::vector<eng::Vec2> now;
    // No frame has run since MakeGame, so the shuffle must already be done when the game object is
    // activated.
    for (DragItem* i : items) now.push_back(At(*i));
    moved = moved || now != starts;
    std::vector<eng::Vec2> sorted = now;
    // Sorting by x is enough to compare with `starts`, whose x values are distinct and already
    // ascending.
    std::sort(sorted.begin(), sorted.end(), [](eng::Vec2 a, eng::Vec2 b) { return a.x < b.x; });
    EXPECT_EQ(sorted, starts) << "each start place used once";
    for (DragItem* i : items) eng::Destroy(&i->gameObject());
    eng::Destroy(&game->gameObject());
    // Runs the frame in which the destroyed objects go, before the next seed puts new ones on the
    // same places.
    Frames(1);
  }
  EXPECT_TRUE(moved) << "twelve seeds and never a new arrangement";
}

TEST_F(DragGameTest, AppearAndDisappearSetTheAlphaOfItemsAndPanel) {
  const std::vector<DragItem*> items = Row();
  eng::GameObject* child = eng::GameObject::Create("spot", &items[0]->transform());
  child->AddComponent<eng::SpriteRenderer>();
  child->SetActive(false);
  eng::GameObject* panel = eng::GameObject::Create("panel");
  panel->AddComponent<eng::SpriteRenderer>();
  auto* game = MakeGame<DragGame_OneTarget>(items, [&](DragGame& g) { g.itemBackPanel = panel; });
  const std::vector<eng::SpriteRenderer*> renderers = game->GetRenderObjects();
  // Three items, the inactive child of i0 and the panel give five. The order is i0, its child, i1,
  // i2, panel.
  ASSERT_EQ(renderers.size(), 5u);
  EXPECT_EQ(renderers[1], child->GetComponent<eng::SpriteRenderer>()) << "descendants, inactive ones too";
  EXPECT_EQ(renderers.back(), panel->GetComponent<eng::SpriteRenderer>()) << "the panel last";
  // Collects the alphas in a set, so a single element means that all five renderers agree.
  auto alphas = [&] {
    std::set<float> out;
    for (const eng::SpriteRenderer* r : renderers) out.insert(r->color().a);
    return out;
  };
  game->DisappearItem(DragGame::EItemAppearType::Instantly);
  EXPECT_EQ(alphas(), std::set<float>{0});
  game->AppearItem(DragGame::EItemAppearType::UpDown);
  Frames(2);
  EXPECT_EQ(alphas(), std::set<float>{0}) << "UpDown changes nothing";
  game->AppearItem(DragGame::EItemAppearType::Fade);
  // Half of the 1 s fade. The bounds are wide because only a value on the way is wanted, not a
  // certain curve.
  Frames(15);
  ASSERT_EQ(alphas().size(), 1u);
  EXPECT_GT(*alphas().begin(), 0.2f);
  EXPECT_LT(*alphas().begin(), 1);
  // Together with the 15 frames before, this is 31 frames or 1.03 s, just past the end of the
  // fade.
  Frames(16);
  EXPECT_EQ(alphas(), std::set<float>{1}) << "after 1 s";
}

// --- position getters

TEST(PositionGetterTest, EachKindGivesItsPositionAndAnEmptyPickGivesNone) {
  nautilo::PositionGetter_None none;
  EXPECT_EQ(none.GetPosition(), (eng::Vec3{0, 0, 0}));
  nautilo::PositionGetter_Point point({1, 2, 3});
  EXPECT_EQ(point.GetPosition(), (eng::Vec3{1, 2, 3}));

  // The x values differ, so counting distinct x values below counts distinct points.
  const std::vector<eng::Vec3> spots{{-1, 0, 0}, {0, 4, 0}, {2, 2, 1}};
  nautilo::PositionGetter_RandomPoints points(spots);
  std::set<float> seen;
  for (int i = 0; i < 300; ++i) {
    const std::optional<eng::Vec3> p = points.GetPosition();
    ASSERT_TRUE(p.has_value());
    ASSERT_NE(std::find(spots.begin(), spots.end(), *p), spots.end());
    seen.insert(p->x);
  }
  EXPECT_EQ(seen.size(), 3u) << "every point is chosen";
  nautilo::PositionGetter_RandomPoints nothing({});
  EXPECT_EQ(nothing.GetPosition(), std::nullopt) << "no points: no position, the spawn is skipped";
}

TEST(PositionGetterTest, RandomPointInBoundsDrawsXThenYThenZInsideTheBox) {
  const eng::Bounds box = eng::Bounds::FromMinMax({-2, 1, 0}, {2, 3, 0.5f});
  nautilo::PositionGetter_RandomPointInBounds getter(box);
  eng::Random::Current().Seed(7);
  // A second generator with the same seed predicts the getter's draws from the current one. One
  // draw too many or in another order would put the two out of step.
  eng::Random same(7);
  for (int i = 0; i < 200; ++i) {
    const eng::Vec3 p = getter.GetPosition().value();
    ASSERT_TRUE(box.Contains(p));
    // Declarators run from left to right, so the draws are surely x, y, z. As arguments of one
    // function call their order would be unspecified.
    const float x = same.Range(-2.0f, 2.0f), y = same.Range(1.0f, 3.0f), z = same.Range(0.0f, 0.5f);
    ASSERT_EQ(p, (eng::Vec3{x, y, z})) << "draw " << i;
  }
  getter.SetBounds(eng::Bounds({10, 10, 0}, {0, 0, 0}));
  EXPECT_EQ(getter.GetPosition(), (eng::Vec3{10, 10, 0})) << "a flat box gives its one point";
}

}  // namespace
}  // namespace input_test
