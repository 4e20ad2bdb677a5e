// Rect transforms, canvases and the canvas scaler: where UI rects end up in
// world and screen space for overlay and camera canvases at several sizes.
#include <gtest/gtest.h>

#include <cmath>

#include "eng/render/camera.h"
#include "ui_fixture.h"

namespace {

using eng::RectTransform;
using eng::Vec2;
using eng::Vec3;

// Compares both axes with the same tolerance; the label tells apart several checks in one test.
void ExpectNear(Vec2 a, Vec2 b, float eps, const char* what = "") {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
}

class RectLayout : public ui_test::UiTest {
protected:
  // The object is created with a RectTransform in place of a plain transform, which is what makes
  // the cast valid. The child keeps its default centre anchors and pivot until a test changes
  // them.
  RectTransform* Child(eng::Transform& parent, const char* name = "Child") {
    auto* go = eng::GameObject::Create(name, &parent, std::make_unique<RectTransform>());
    return static_cast<RectTransform*>(&go->transform());
  }
  // Screen corners of a rect: bottom-left and top-right.
  static void ScreenBox(const RectTransform& rt, Vec2& lo, Vec2& hi) {
    // Corner 0 is the bottom-left and corner 2 the top-right, so two of the four are enough for an
    // unrotated rect. The rect must be under a canvas, as the canvas pointer is used unchecked.
    Vec3 c[4];
    rt.GetWorldCorners(c);
    lo = rt.canvas()->WorldToScreen(c[0]);
    hi = rt.canvas()->WorldToScreen(c[2]);
  }
};

// No scaler is present, so canvas units equal pixels on the 1280x720 screen and the expected
// numbers can be worked out by hand.
TEST_F(RectLayout, AnchorsPivotAndAnchoredPositionPlaceTheRect) {
  eng::Canvas* canvas = MakeCanvas();
  canvas->UpdateLayout();
  EXPECT_EQ(canvas->rectTransform()->size(), Vec2(1280, 720));

  RectTransform* centre = Child(canvas->transform());
  centre->set_sizeDelta({100, 50});
  centre->set_anchoredPosition({10, 20});
  // The parent's centre is (640, 360), and adding (10, 20) gives (650, 380).
  ExpectNear(centre->position().xy(), {650, 380}, 1e-3f, "centre");

  RectTransform* corner = Child(canvas->transform());
  corner->set_anchorMin({1, 1});
  corner->set_anchorMax({1, 1});
  corner->set_pivot({1, 1});
  corner->set_sizeDelta({100, 50});
  // Anchor and pivot are both the top-right corner, so the offset is a margin: the top-right lands
  // at (1280 - 5, 720 - 5) and the bottom-left 100 by 50 below that, at (1175, 665).
  corner->set_anchoredPosition({-5, -5});
  Vec2 lo, hi;
  ScreenBox(*corner, lo, hi);
  ExpectNear(lo, {1175, 665}, 1e-3f, "corner lo");
  ExpectNear(hi, {1275, 715}, 1e-3f, "corner hi");

  // A child of the corner is placed inside the corner's rect.
  RectTransform* inner = Child(*corner);
  inner->set_anchorMin({0, 0});
  inner->set_anchorMax({0, 0});
  inner->set_pivot({0, 0});
  inner->set_sizeDelta({10, 10});
  inner->set_anchoredPosition({3, 4});
  // The inner rect counts from its parent's bottom-left corner, not the canvas's: 1175 + 3 = 1178
  // and 665 + 4 = 669.
  ScreenBox(*inner, lo, hi);
  ExpectNear(lo, {1178, 669}, 1e-3f, "inner");
}

// A stretched rect's size is the parent's less its offsets: 800 - 10 - 30 = 760 and 500 - 20 - 40
// = 440. When the panel shrinks to 400x300 the same offsets give 360x240, with no explicit layout
// call in between.
TEST_F(RectLayout, StretchedRectsFollowTheirParentsSize) {
  eng::Canvas* canvas = MakeCanvas();
  RectTransform* panel = Child(canvas->transform(), "Panel");
  panel->set_sizeDelta({800, 500});
  RectTransform* body = Child(*panel, "Body");
  body->Stretch();
  body->set_offsetMin({10, 20});
  body->set_offsetMax({-30, -40});
  EXPECT_EQ(body->size(), Vec2(760, 440));
  Vec2 lo, hi;
  ScreenBox(*body, lo, hi);
  ExpectNear(lo, {640 - 400 + 10, 360 - 250 + 20}, 1e-3f);

  // A popup resizing its panel moves and resizes what hangs off it.
  panel->set_sizeDelta({400, 300});
  EXPECT_EQ(body->size(), Vec2(360, 240));
  ScreenBox(*body, lo, hi);
  ExpectNear(lo, {640 - 200 + 10, 360 - 150 + 20}, 1e-3f);
  ExpectNear(hi, {640 + 200 - 30, 360 + 150 - 40}, 1e-3f);

  // The anchors stay stretched, so the wanted width is stored as a difference from the parent: 100
  // - 400 = -300.
  body->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_FLOAT_EQ(body->size().x, 100);
  EXPECT_FLOAT_EQ(body->sizeDelta().x, -300);
}

TEST_F(RectLayout, DirectMovesOfTheLocalPositionAreKept) {
  eng::Canvas* canvas = MakeCanvas();
  RectTransform* panel = Child(canvas->transform(), "Panel");
  panel->set_sizeDelta({400, 400});
  RectTransform* item = Child(*panel, "Item");
  item->set_anchorMin({1, 0.5f});
  item->set_anchorMax({1, 0.5f});
  item->set_anchoredPosition({-50, 0});
  // What a move tween does: write the local position.
  Vec3 lp = item->localPosition();
  // The anchor is the middle of the panel's right edge, at local x = 200, so the item starts at
  // 150. Writing 180 makes the anchored x 180 - 200 = -20, and a later layout pass must not undo
  // it.
  item->set_localPosition({lp.x + 30, lp.y - 10, lp.z});
  ExpectNear(item->anchoredPosition(), {-20, -10}, 1e-4f, "read back");
  canvas->UpdateLayout();
  ExpectNear(item->anchoredPosition(), {-20, -10}, 1e-4f, "after layout");
  ExpectNear(item->localPosition().xy(), {180, -10}, 1e-4f);
  // The parent grows: the item stays at its anchor, moved as it was.
  panel->set_sizeDelta({600, 400});
  // The right edge is now at 300, so the kept anchored x of -20 gives 300 - 20 = 280.
  ExpectNear(item->localPosition().xy(), {280, -10}, 1e-4f);
}

TEST_F(RectLayout, ReparentingKeepsTheWorldPositionAndLaysOutAfterwards) {
  eng::Canvas* canvas = MakeCanvas();
  RectTransform* a = Child(canvas->transform(), "A");
  a->set_sizeDelta({200, 200});
  a->set_anchoredPosition({-300, 0});
  RectTransform* b = Child(canvas->transform(), "B");
  b->set_sizeDelta({200, 200});
  b->set_anchoredPosition({300, 0});
  RectTransform* item = Child(*a, "Item");
  item->set_sizeDelta({20, 20});
  const Vec3 before = item->position();
  // Passing true keeps the world position, so the anchored position has to change: the item was
  // centred on A at -300 and now counts from B's centre at 300, which gives -300 - 300 = -600.
  item->SetParent(b, true);
  canvas->UpdateLayout();
  ExpectNear(item->position().xy(), before.xy(), 1e-3f);
  ExpectNear(item->anchoredPosition(), {-600, 0}, 1e-3f);
}

TEST(CanvasScalerMath, ScaleWithScreenSizeMatchesWidthHeightOrBoth) {
  struct Case {
    Vec2 screen;
    eng::CanvasScaler::ScreenMatchMode mode;
    float match;
    float expected;
  };
  using M = eng::CanvasScaler::ScreenMatchMode;
  // The expected values are ratios to 1920x1080. For 2560x1080 the width ratio is 4/3 and the
  // height ratio 1: Expand takes the smaller, Shrink the larger, and a match of 0.5 their
  // geometric mean, about 1.155 rather than 1.167. An empty screen gives 1 instead of a zero
  // scale.
  const Case cases[] = {
      {{1920, 1080}, M::MatchWidthOrHeight, 0, 1.0f},
      {{1280, 720}, M::MatchWidthOrHeight, 0, 2.0f / 3},
      {{1280, 720}, M::MatchWidthOrHeight, 1, 2.0f / 3},
      {{2560, 1080}, M::MatchWidthOrHeight, 0, 4.0f / 3},
      {{2560, 1080}, M::MatchWidthOrHeight, 1, 1.0f},
      {{2560, 1080}, M::MatchWidthOrHeight, 0.5f, std::sqrt(4.0f / 3)},
      {{2560, 1080}, M::Expand, 0, 1.0f},
      {{2560, 1080}, M::Shrink, 0, 4.0f / 3},
      {{1024, 768}, M::Expand, 0, 1024.0f / 1920},
      {{0, 0}, M::MatchWidthOrHeight, 0, 1.0f},
  };
  for (const auto& c : cases) {
    eng::CanvasScaler s;
    s.screenMatchMode = c.mode;
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ComputeScaleFactor(c.screen), c.expected, 1e-5f) << c.screen.x << "x" << c.screen.y;
  }
  // In constant mode the given factor is returned whatever the screen size.
  eng::CanvasScaler constant;
  constant.uiScaleMode = eng::CanvasScaler::ScaleMode::ConstantPixelSize;
  constant.scaleFactor = 2;
  EXPECT_FLOAT_EQ(constant.ComputeScaleFactor({2560, 1080}), 2);
}

TEST_F(RectLayout, ScaledCanvasKeepsReferenceLayoutAt1280x720And2560x1080) {
  eng::Canvas* canvas = MakeCanvas();
  auto* scaler = canvas->gameObject().AddComponent<eng::CanvasScaler>();
  // A 192x108 badge 20 units in from the top-right corner of the reference frame.
  RectTransform* badge = Child(canvas->transform(), "Badge");
  badge->set_anchorMin({1, 1});
  badge->set_anchorMax({1, 1});
  badge->set_pivot({1, 1});
  badge->set_sizeDelta({192, 108});
  badge->set_anchoredPosition({-20, -20});

  // The width ratio 1280 / 1920 gives 2/3, so the canvas stays 1920x1080 units, the 192x108 badge
  // becomes 128x72 pixels and its 20-unit margin about 13.3.
  canvas->UpdateLayout();
  EXPECT_NEAR(canvas->scaleFactor(), 2.0f / 3, 1e-5f);
  ExpectNear(canvas->rectTransform()->size(), {1920, 1080}, 1e-2f);
  Vec2 lo, hi;
  ScreenBox(*badge, lo, hi);
  ExpectNear(hi, {1280 - 20 * 2.0f / 3, 720 - 20 * 2.0f / 3}, 1e-2f, "720p hi");
  ExpectNear(hi - lo, {128, 72}, 1e-2f, "720p size");

  // The new size is published by the next frame. The assertion stops the test if that failed,
  // because the checks after it depend on the new size.
  app().SetScreenSize(2560, 1080);
  app().RunFrames(1);
  ASSERT_EQ(eng::Camera::screenWidth(), 2560);
  // Match width (0): the wide screen scales by its width, the canvas is shorter.
  canvas->UpdateLayout();
  EXPECT_NEAR(canvas->scaleFactor(), 4.0f / 3, 1e-5f);
  // Matching width gives a scale of 2560 / 1920 = 4/3, which leaves 1080 / (4/3) = 810 units of
  // height.
  ExpectNear(canvas->rectTransform()->size(), {1920, 810}, 1e-2f);
  ScreenBox(*badge, lo, hi);
  ExpectNear(hi, {2560 - 20 * 4.0f / 3, 1080 - 20 * 4.0f / 3}, 1e-2f, "wide hi");
  ExpectNear(hi - lo, {256, 144}, 1e-2f, "wide size");

  // Match height (1): unscaled height, a wider canvas.
  scaler->matchWidthOrHeight = 1;
  canvas->UpdateLayout();
  EXPECT_NEAR(canvas->scaleFactor(), 1.0f, 1e-5f);
  ExpectNear(canvas->rectTransform()->size(), {2560, 1080}, 1e-2f);
  ScreenBox(*badge, lo, hi);
  ExpectNear(hi, {2540, 1060}, 1e-2f, "wide match-height hi");
}

TEST_F(RectLayout, CameraCanvasLivesInWorldSpaceInFrontOfItsCamera) {
  auto* camGo = eng::GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  auto* cam = camGo->AddComponent<eng::Camera>();
  // The camera stands away from the origin, so a canvas that ignored the camera's position would
  // fail the corner checks.
  camGo->transform().set_position({3, 1, -10});

  eng::Canvas* canvas = MakeCanvas();
  canvas->renderMode = eng::RenderMode::ScreenSpaceCamera;
  canvas->set_worldCamera(cam);
  canvas->gameObject().AddComponent<eng::CanvasScaler>();
  RectTransform* full = Child(canvas->transform(), "Full");
  full->Stretch();
  canvas->UpdateLayout();
  EXPECT_FALSE(canvas->isOverlay());
  EXPECT_EQ(canvas->renderSpace(), eng::RenderSpace::World);
  EXPECT_TRUE(canvas->DrawsInCamera(*cam));

  // The full-size rect covers exactly what the camera sees.
  Vec3 c[4];
  full->GetWorldCorners(c);
  const eng::Rect view = cam->worldRect();
  ExpectNear(c[0].xy(), {view.xMin(), view.yMin()}, 1e-3f, "bottom-left");
  ExpectNear(c[2].xy(), {view.xMax(), view.yMax()}, 1e-3f, "top-right");

  // Screen points map through the camera both ways.
  Vec2 local;
  // The canvas is 1920x1080 units with its origin in the centre, so the screen's top-right corner
  // maps to (960, 540).
  ASSERT_TRUE(full->ScreenToLocal({1280, 720}, local));
  ExpectNear(local, {960, 540}, 1e-2f, "screen corner -> local");
  ExpectNear(full->LocalToScreen({-960, -540}), {0, 0}, 1e-2f, "local -> screen");

  // Pillar-boxed camera: the canvas covers only the camera's pixels.
  cam->aspectMode = eng::CameraAspectMode::KeepDesignAspect;
  app().SetScreenSize(2560, 1080);
  app().RunFrames(1);
  // Keeping 16:9 at a height of 1080 needs 1920 pixels of width; the other 640 split into two bars
  // of 320. The scale is then 1920 / 1920 = 1.
  const eng::Rect px = canvas->pixelRect();
  EXPECT_NEAR(px.width, 1920, 1);
  EXPECT_NEAR(px.x, 320, 1);
  EXPECT_NEAR(canvas->scaleFactor(), 1.0f, 1e-3f);
  EXPECT_FALSE(full->ContainsScreenPoint({100, 500}));  // in the bar
  EXPECT_TRUE(full->ContainsScreenPoint({400, 500}));
}

// The fallback is decided by the camera's presence at the moment, not once: assigning one ends it
// and destroying that camera brings it back after a frame.
TEST_F(RectLayout, CameraCanvasWithoutCameraActsAsOverlay) {
  eng::Canvas* canvas = MakeCanvas();
  canvas->renderMode = eng::RenderMode::ScreenSpaceCamera;
  EXPECT_TRUE(canvas->isOverlay());
  EXPECT_EQ(canvas->renderSpace(), eng::RenderSpace::Overlay);
  auto* camGo = eng::GameObject::Create("Cam");
  auto* cam = camGo->AddComponent<eng::Camera>();
  canvas->set_worldCamera(cam);
  EXPECT_FALSE(canvas->isOverlay());
  eng::Destroy(camGo);
  app().RunFrames(1);
  EXPECT_TRUE(canvas->isOverlay());
}

// A root canvas drives its own rect. Once nested, its anchors and offsets count again, so the
// popup can be inset within the outer canvas: from (100, 50) to (1280 - 100, 720 - 50).
TEST_F(RectLayout, ACanvasMovedUnderAnotherCanvasIsLaidOutByIt) {
  eng::Canvas* outer = MakeCanvas("Outer");
  eng::Canvas* popup = MakeCanvas("Popup");
  RectTransform* prt = popup->rectTransform();
  EXPECT_TRUE(prt->drivenByCanvas());
  prt->SetParent(&outer->transform(), false);
  outer->UpdateLayout();
  EXPECT_FALSE(popup->isRootCanvas());
  EXPECT_FALSE(prt->drivenByCanvas());
  prt->Stretch();
  prt->set_offsetMin({100, 50});
  prt->set_offsetMax({-100, -50});
  Vec2 lo, hi;
  ScreenBox(*prt, lo, hi);
  ExpectNear(lo, {100, 50}, 1e-3f);
  ExpectNear(hi, {1180, 670}, 1e-3f);
}

}  // namespace
