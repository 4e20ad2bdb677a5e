// Draw order: sorting layer rank, then order, then hierarchy; sorting groups
// as units. Checked both on the sorted list and on the pixels.
#include <climits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "eng/render/render_system.h"
#include "eng/render/sorting_group.h"
#include "eng/render/sorting_layer.h"
#include "eng/render/sprite_renderer.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using eng::Color;

std::string OrderOf(eng::RenderSystem& rs) {
  std::string out;
  for (const auto& item : rs.CollectAndSort()) out += (out.empty() ? "" : " ") + item.renderer->gameObject().name();
  return out;
}

// The mechanism, on a table of the test's own; the one registered before
// (the game's, from HeadlessApp) is put back afterwards.
TEST(SortingLayerTable, RegisterSetsRanksNamesAndUnknowns) {
  std::vector<std::string> before(eng::SortingLayer::names().begin(), eng::SortingLayer::names().end());
  testing_support::LogCapture log;
  {
    std::vector<std::string> storage = {"Default", "Back", "Front"};
    std::vector<std::string_view> table(storage.begin(), storage.end());
    eng::SortingLayer::Register(table);
  }  // the engine keeps its own copy of the names
  EXPECT_EQ(eng::SortingLayer::layerCount(), 3);
  EXPECT_EQ(eng::SortingLayer::GetLayerValueFromName("Front"), 2);
  EXPECT_EQ(eng::SortingLayer::IDToName(eng::SortingLayer::NameToID("Back")), "Back");
  EXPECT_EQ(eng::SortingLayer::names()[2], "Front");
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
  EXPECT_EQ(eng::SortingLayer::GetLayerValueFromName("Backgrond"), 0);
  EXPECT_EQ(eng::SortingLayer::IDToName(3), "Default");
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "Backgrond"), 1);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "id 3"), 1);

  const std::vector<std::vector<std::string_view>> bad = {
      {}, {"Back", "Default"}, {"Default", "Back", "Back"}, {"Default", ""}};
  for (const auto& table : bad) {
    EXPECT_THROW(eng::SortingLayer::Register(table), std::invalid_argument) << table.size();
    EXPECT_EQ(eng::SortingLayer::layerCount(), 3) << "a refused table leaves the old one";
  }

  std::vector<std::string_view> restore(before.begin(), before.end());
  eng::SortingLayer::Register(restore);
}

class SortingTest : public RenderTest {};

// Renderers and sorting groups share one key: the same checks on both.
TEST_F(SortingTest, RenderersAndGroupsValidateTheirLayerAlike) {
  testing_support::LogCapture log;
  auto* go = eng::GameObject::Create("keys");
  eng::SortingKey* keys[] = {go->AddComponent<eng::SpriteRenderer>(), go->AddComponent<eng::SortingGroup>()};
  for (eng::SortingKey* key : keys) {
    key->set_sortingLayerName("Popup");
    EXPECT_EQ(key->sortingLayerID(), eng::SortingLayer::NameToID("Popup"));
    key->set_sortingLayerID(eng::SortingLayer::layerCount());
    EXPECT_EQ(key->sortingLayerName(), "Default");
    key->set_sortingLayerName("Nowhere");
    EXPECT_EQ(key->sortingLayerID(), 0);
  }
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "unknown sorting layer"), 4);
}

TEST_F(SortingTest, LayerBeatsOrderBeatsHierarchy) {
  // Created so that hierarchy order alone would give the opposite answer.
  Square("fg_low_order", {0, 0}, Color(1, 0, 0), "Foreground", -50);
  Square("bg_high_order", {0, 0}, Color(0, 1, 0), "Background", 1000);
  Square("default_later", {0, 0}, Color(0, 0, 1), "Default", 5000);
  EXPECT_EQ(OrderOf(app.app().renderSystem()), "default_later bg_high_order fg_low_order");
  app.RunFrames(1);
  EXPECT_COLOR(PixelAtWorld({0, 0}), kRed);
}

TEST_F(SortingTest, OrderBeatsHierarchyWithinALayer) {
  Square("first_high", {0, 0}, Color(1, 0, 0), "Character", 3);
  Square("second_low", {0, 0}, Color(0, 1, 0), "Character", -3);
  EXPECT_EQ(OrderOf(app.app().renderSystem()), "second_low first_high");
  app.RunFrames(1);
  EXPECT_COLOR(PixelAtWorld({0, 0}), kRed);
}

TEST_F(SortingTest, HierarchyIsDepthFirstOnTies) {
  auto* a = Square("a", {0, 0}, Color(1, 0, 0));
  Square("a_child", {0, 0}, Color(0, 1, 0), "Default", 0, &a->transform());
  auto* b = Square("b", {0, 0}, Color(0, 0, 1));
  Square("a_child2", {0, 0}, Color(1, 1, 1), "Default", 0, &a->transform());
  (void)b;
  // Depth-first: a, a's children in order, then b.
  EXPECT_EQ(OrderOf(app.app().renderSystem()), "a a_child a_child2 b");
  app.RunFrames(1);
  EXPECT_COLOR(PixelAtWorld({0, 0}), kBlue);
  // Moving b first in the scene changes only the tie.
  b->transform().SetAsFirstSibling();
  EXPECT_EQ(OrderOf(app.app().renderSystem()), "b a a_child a_child2");
}

TEST_F(SortingTest, InactiveAndDisabledRenderersAreLeftOut) {
  auto* r = Square("disabled", {0, 0}, Color(1, 0, 0), "Default", 10);
  auto* g = Square("inactive_parent", {0, 0}, Color(0, 1, 0), "Default", 9);
  Square("under_inactive", {0, 0}, Color(0, 1, 0), "Default", 20, &g->transform());
  Square("shown", {0, 0}, Color(0, 0, 1), "Default", 0);
  r->set_enabled(false);
  g->gameObject().SetActive(false);
  EXPECT_EQ(OrderOf(app.app().renderSystem()), "shown");
  app.RunFrames(1);
  EXPECT_COLOR(PixelAtWorld({0, 0}), kBlue);
}

TEST_F(SortingTest, SortingGroupKeepsItsSubtreeTogether) {
  // Group at order 5; inside, members at -100 and 100 (and one on a high
  // layer). Outside, Z at order 50 must cover the whole group.
  eng::GameObject* group = eng::GameObject::Create("group");
  auto* sg = group->AddComponent<eng::SortingGroup>();
  sg->set_sortingOrder(5);
  Square("inner_high", {-0.5f, 0}, Color(1, 0, 0), "Default", 100, &group->transform());
  Square("inner_low", {-0.5f, 0}, Color(0, 1, 0), "Default", -100, &group->transform());
  Square("inner_ui", {-3, 0}, Color(1, 1, 1), "UI", 0, &group->transform());
  Square("outside", {0.5f, 0}, Color(0, 0, 1), "Default", 50);
  EXPECT_EQ(OrderOf(app.app().renderSystem()), "inner_low inner_high inner_ui outside");
  app.RunFrames(1);
  EXPECT_COLOR(PixelAtWorld({0, 0}), kBlue);     // outside over the group
  EXPECT_COLOR(PixelAtWorld({-1.2f, 0}), kRed);  // inner_high over inner_low
  // The group moved to a higher layer comes out on top as one unit.
  sg->set_sortingLayerName("Effect");
  EXPECT_EQ(OrderOf(app.app().renderSystem()), "outside inner_low inner_high inner_ui");
  app.RunFrames(1);
  EXPECT_COLOR(PixelAtWorld({0, 0}), kRed);
}

TEST_F(SortingTest, NestedGroupsSortWithinTheirParentGroup) {
  eng::GameObject* outer = eng::GameObject::Create("outer");
  outer->AddComponent<eng::SortingGroup>()->set_sortingOrder(0);
  eng::GameObject* inner = eng::GameObject::Create("inner", &outer->transform());
  inner->AddComponent<eng::SortingGroup>()->set_sortingOrder(-1);
  Square("in_inner", {0, 0}, Color(1, 0, 0), "Popup", 99, &inner->transform());
  Square("in_outer", {0, 0}, Color(0, 1, 0), "Default", 0, &outer->transform());
  Square("top_level", {0, 0}, Color(0, 0, 1), "Default", -1);
  // top_level (-1) ties with... nothing: outer (0) draws after it; inside
  // outer, the inner group (-1) draws before in_outer (0).
  EXPECT_EQ(OrderOf(app.app().renderSystem()), "top_level in_inner in_outer");
}

TEST_F(SortingTest, OverlayLayerAtTheLargestOrderCoversEverything) {
  Square("popup_max", {0, 0}, Color(1, 0, 0), "Popup", INT_MAX);
  Square("overlay_max", {0, 0}, Color(1, 1, 1), "ScreenSpaceOverlay", INT_MAX);
  Square("overlay_min", {0, 0}, Color(0, 1, 0), "ScreenSpaceOverlay", INT_MIN);
  Square("cutscene", {0, 0}, Color(0, 0, 1), "CutScene", 0);
  EXPECT_EQ(OrderOf(app.app().renderSystem()), "cutscene popup_max overlay_min overlay_max");
  app.RunFrames(1);
  EXPECT_COLOR(PixelAtWorld({0, 0}), kWhite);
}

TEST_F(SortingTest, TiesAmongComponentsOfOneObjectKeepComponentOrder) {
  eng::GameObject* go = eng::GameObject::Create("two");
  auto* first = go->AddComponent<eng::SpriteRenderer>();
  first->set_sprite(SolidSprite(Color(1, 0, 0)));
  auto* second = go->AddComponent<eng::SpriteRenderer>();
  second->set_sprite(SolidSprite(Color(0, 1, 0)));
  const auto& items = app.app().renderSystem().CollectAndSort();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].renderer, first);
  EXPECT_EQ(items[1].renderer, second);
}

}  // namespace
}  // namespace render_test
