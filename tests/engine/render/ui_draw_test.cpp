// What canvases draw: image geometry (filled, aspect, native size), colours
// and groups, masks, nested canvases, and the canvas's place in the render
// pass's sort (read back from the software renderer).
#include <gtest/gtest.h>

#include <algorithm>

#include "eng/render/camera.h"
#include "eng/render/sprite_renderer.h"
#include "eng/render/texture.h"
#include "eng/ui/canvas_group.h"
#include "eng/ui/rect_mask_2d.h"
#include "ui_fixture.h"

namespace {

using eng::Vec2;

// Builds small canvas hierarchies and checks what they draw at two levels. CanvasDraw draws a
// canvas straight into a draw list and inspects its vertices, clips and commands, with Bounds
// folding the vertices into one Box for comparison. CanvasOnScreen runs whole frames with a camera
// and reads pixels back, which is where the order between canvases and sprites shows. Each Draw
// resets the one shared list, so results must be read before the next call.
struct Box {
  float x0, y0, x1, y1;  // screen pixels, origin bottom-left
  // Minimum then maximum for each axis, unlike the corner pairs above; the positional initialisers
  // below depend on this order.
  float u0, u1, v0, v1;
};

// The screen box and uv range of all vertices in a list (one quad expected).
Box Bounds(const eng::DrawList& list) {
  // Starts inside out so that the first vertex sets every limit. An empty list leaves it that way,
  // with minimums above maximums.
  Box b{1e9f, 1e9f, -1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f};
  for (const auto& v : list.vertices()) {
    // Vertex y grows downwards, so it is flipped: on a 720 pixel high target, 620 becomes 100. The
    // v coordinate is not flipped and stays 0 at the top of the image.
    const float sy = static_cast<float>(list.targetHeight()) - v.position.y;
    b.x0 = std::min(b.x0, v.position.x);
    b.x1 = std::max(b.x1, v.position.x);
    b.y0 = std::min(b.y0, sy);
    b.y1 = std::max(b.y1, sy);
    b.u0 = std::min(b.u0, v.uv.x);
    b.u1 = std::max(b.u1, v.uv.x);
    b.v0 = std::min(b.v0, v.uv.y);
    b.v1 = std::max(b.v1, v.uv.y);
  }
  return b;
}

class CanvasDraw : public ui_test::UiTest {
protected:
  // Returns the member list itself, not a copy, so a second call replaces what an earlier
  // reference shows.
  eng::DrawList& Draw(eng::Canvas& c) {
    list.Reset(1280, 720, eng::Affine2{});
    c.Draw(list, nullptr);
    return list;
  }
  static std::shared_ptr<eng::Sprite> SpriteOf(int w, int h, float ppu = 100) {
    return eng::Sprite::Create(eng::Texture::Solid(w, h, eng::Color::White()), {0.5f, 0.5f}, ppu, "test");
  }
  eng::DrawList list;
};

TEST_F(CanvasDraw, FilledImagesCutTheQuadAndItsUvs) {
  eng::Canvas* canvas = MakeCanvas();
  eng::Image* bar = MakeImage("Bar", canvas->transform(), 100, 100, 400, 40);
  bar->set_sprite(SpriteOf(100, 50));
  bar->type = eng::Image::Type::Filled;

  struct Case {
    eng::Image::FillMethod method;
    eng::Image::FillOrigin origin;
    float amount;
    Box expect;  // x0 y0 x1 y1 u0 u1 v0 v1
  };
  using M = eng::Image::FillMethod;
  using O = eng::Image::FillOrigin;
  // The bar is 400 by 40 pixels at (100, 100). A quarter filled from the right keeps 100 pixels, x
  // 400 to 500, with u from 0.75 to 1. Half filled from the bottom keeps y 100 to 120 and v from
  // 0.5 to 1, because v runs down from the top.
  const Case cases[] = {
      {M::Horizontal, O::Left, 1, {100, 100, 500, 140, 0, 1, 0, 1}},
      {M::Horizontal, O::Left, 0.25f, {100, 100, 200, 140, 0, 0.25f, 0, 1}},
      {M::Horizontal, O::Right, 0.25f, {400, 100, 500, 140, 0.75f, 1, 0, 1}},
      {M::Vertical, O::Bottom, 0.5f, {100, 100, 500, 120, 0, 1, 0.5f, 1}},
      {M::Vertical, O::Top, 0.5f, {100, 120, 500, 140, 0, 1, 0, 0.5f}},
      {M::Horizontal, O::Left, 7, {100, 100, 500, 140, 0, 1, 0, 1}},  // clamped to 1
  };
  for (const auto& c : cases) {
    bar->fillMethod = c.method;
    bar->fillOrigin = c.origin;
    bar->set_fillAmount(c.amount);
    const Box b = Bounds(Draw(*canvas));
    // Bounds would merge several quads into one box, so the count proves that there is just one.
    ASSERT_EQ(list.vertices().size(), 4u);
    const float got[] = {b.x0, b.y0, b.x1, b.y1, b.u0, b.u1, b.v0, b.v1};
    const float want[] = {c.expect.x0, c.expect.y0, c.expect.x1, c.expect.y1,
                          c.expect.u0, c.expect.u1, c.expect.v0, c.expect.v1};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << "amount " << c.amount << " value " << i;
  }
  bar->set_fillAmount(-1);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
  EXPECT_TRUE(Draw(*canvas).vertices().empty()) << "an empty bar draws nothing";
}

TEST_F(CanvasDraw, PreserveAspectFitsTheSpriteAndNativeSizeUsesItsPixels) {
  eng::Canvas* canvas = MakeCanvas();
  canvas->gameObject().AddComponent<eng::CanvasScaler>();
  eng::Image* img = MakeImage("Img", canvas->transform(), 0, 0, 200, 200);
  img->set_sprite(SpriteOf(100, 50));
  img->preserveAspect = true;
  // The 100x50 sprite fits a 200x200 rect at twice its size, limited by the width, which gives
  // 200x100. Only the drawn rect shrinks; the layout rect stays square.
  eng::Rect r = img->drawnRect();
  EXPECT_FLOAT_EQ(r.width, 200);
  EXPECT_FLOAT_EQ(r.height, 100);
  EXPECT_FLOAT_EQ(r.center().y, img->rectTransform()->rect().center().y) << "centred by the pivot";

  img->SetNativeSize();
  EXPECT_EQ(img->rectTransform()->sizeDelta(), Vec2(100, 50));
  img->set_sprite(SpriteOf(128, 256, 128));  // world art: 128 px per unit
  img->SetNativeSize();
  // Size in units times 100: 128 / 128 gives 100 and 256 / 128 gives 200. The first sprite has 100
  // pixels per unit, so its size equals its pixel count.
  EXPECT_EQ(img->rectTransform()->sizeDelta(), Vec2(100, 200));
}

TEST_F(CanvasDraw, ColourAlphaAndGroupAlphaMultiplyIntoTheVertices) {
  eng::Canvas* canvas = MakeCanvas();
  eng::RectTransform* panel = MakeRect("Panel", canvas->transform(), 0, 0, 400, 400);
  auto* group = panel->gameObject().AddComponent<eng::CanvasGroup>();
  group->alpha = 0.5f;
  eng::Image* img = MakeImage("Img", *panel, 0, 0, 100, 100, {1, 0, 0, 0.5f});
  (void)img;
  Draw(*canvas);
  ASSERT_EQ(list.vertices().size(), 4u);
  const eng::Color32 c = list.vertices()[0].color;
  EXPECT_EQ(c.r, 255);
  EXPECT_EQ(c.g, 0);
  // 0.5 from the image times 0.5 from the group is 0.25, and 0.25 * 255 is about 64. Red stays
  // 255, so the colour is not premultiplied by alpha.
  EXPECT_NEAR(c.a, 64, 1);
  group->alpha = 0;
  EXPECT_TRUE(Draw(*canvas).vertices().empty()) << "fully faded groups are skipped";
}

TEST_F(CanvasDraw, MasksClipTheirSubtree) {
  eng::Canvas* canvas = MakeCanvas();
  eng::RectTransform* view = MakeRect("View", canvas->transform(), 100, 100, 300, 200);
  view->gameObject().AddComponent<eng::RectMask2D>();
  // Wider than the view and starting 50 pixels to its left, so it sticks out on both sides.
  MakeImage("Item", *view, -50, 0, 600, 200);
  MakeImage("Outside", canvas->transform(), 600, 100, 50, 50);
  Draw(*canvas);
  // A command carries one clip state, so the masked item and the unmasked image can't share one.
  ASSERT_EQ(list.commands().size(), 2u);
  const auto& clipped = list.commands()[0];
  ASSERT_TRUE(clipped.clipped);
  EXPECT_NEAR(clipped.clip.x, 100, 1e-3f);
  EXPECT_NEAR(clipped.clip.width, 300, 1e-3f);
  // The view spans y 100 to 300 from the bottom, so its top edge is 720 - 300 = 420 from the top.
  EXPECT_NEAR(clipped.clip.y, 720 - 300, 1e-3f);  // target pixels, top-left origin
  EXPECT_FALSE(list.commands()[1].clipped);
}

TEST_F(CanvasDraw, NestedCanvasesDrawWithTheirParentUnlessTheyOverrideSorting) {
  eng::Canvas* outer = MakeCanvas("Outer");
  MakeImage("OuterImage", outer->transform(), 0, 0, 10, 10);
  eng::RectTransform* holder = MakeRect("Inner", outer->transform(), 0, 0, 100, 100);
  auto* inner = holder->gameObject().AddComponent<eng::Canvas>();
  MakeImage("InnerImage", *holder, 0, 0, 10, 10);
  EXPECT_FALSE(inner->isRootCanvas());
  EXPECT_EQ(inner->rootCanvas(), outer);

  // Two quads of four vertices: the outer canvas draws the inner one's image too. Drawing the
  // inner canvas by itself must then give nothing, or its image would appear twice.
  EXPECT_EQ(Draw(*outer).vertices().size(), 8u);
  EXPECT_TRUE(Draw(*inner).vertices().empty());

  inner->overrideSorting = true;
  inner->set_sortingOrder(3);
  // With its own sorting the inner canvas leaves the parent's list and draws its one quad itself.
  EXPECT_EQ(Draw(*outer).vertices().size(), 4u);
  EXPECT_EQ(Draw(*inner).vertices().size(), 4u);
}

class CanvasOnScreen : public ui_test::UiTest {
protected:
  CanvasOnScreen() : UiTest(true, 320, 180) {}
  eng::Color32 At(int x, int y) { return app().ReadPixel(x, y); }
  // Compares exactly and ignores alpha, which suits the fully opaque colours used here.
  static bool Is(eng::Color32 c, uint8_t r, uint8_t g, uint8_t b) { return c.r == r && c.g == g && c.b == b; }
};

TEST_F(CanvasOnScreen, CanvasesSortWithSpritesAndOverlaysCoverEverything) {
  auto* camGo = eng::GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  auto* cam = camGo->AddComponent<eng::Camera>();
  cam->backgroundColor = eng::Color::Black();
  camGo->transform().set_position({0, 0, -10});

  // A green sprite in the middle of the world (2x2 units).
  auto* spriteGo = eng::GameObject::Create("Sprite");
  auto* sr = spriteGo->AddComponent<eng::SpriteRenderer>();
  // 256 pixels at 128 per unit make the 2 unit square.
  sr->set_sprite(eng::Sprite::Create(eng::Texture::Solid(256, 256, {0, 1, 0, 1}), {0.5f, 0.5f}, 128));

  // A camera canvas on the same layer, behind the sprite (order -1): red everywhere.
  eng::Canvas* back = MakeCanvas("Back", -1);
  back->renderMode = eng::RenderMode::ScreenSpaceCamera;
  back->set_worldCamera(cam);
  MakeImage("Red", back->transform(), 0, 0, 320, 180, {1, 0, 0, 1});
  app().RunFrames(1);
  EXPECT_TRUE(Is(At(160, 90), 0, 255, 0)) << "sprite over the canvas behind it";
  EXPECT_TRUE(Is(At(10, 10), 255, 0, 0));

  back->set_sortingOrder(1);
  app().RunFrames(1);
  EXPECT_TRUE(Is(At(160, 90), 255, 0, 0)) << "canvas in front of the sprite now";

  // The topmost overlay covers both, in screen pixels.
  eng::Canvas* top = MakeCanvas("Top", 2147483647, "ScreenSpaceOverlay");
  MakeImage("Blue", top->transform(), 150, 80, 20, 20, {0, 0, 1, 1});
  app().RunFrames(1);
  EXPECT_TRUE(Is(At(160, 90), 0, 0, 255));
  // The image starts at x 150 and is 20 wide, so it covers columns 150 to 169. The pixels at 149
  // and 170 just outside must still show the red canvas.
  EXPECT_TRUE(Is(At(149, 90), 255, 0, 0));
  EXPECT_TRUE(Is(At(150, 90), 0, 0, 255));
  EXPECT_TRUE(Is(At(169, 99), 0, 0, 255));
  EXPECT_TRUE(Is(At(170, 99), 255, 0, 0));
}

}  // namespace
