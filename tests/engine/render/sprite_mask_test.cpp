// Sprite masks on the software renderer: masked children show only inside
// (or only outside) the mask sprite's shape, pixel for pixel.
#include <cstdlib>
#include <vector>

#include "eng/render/render_system.h"
#include "eng/render/sprite_mask.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using eng::Color;

// 4x4 world units at 18 px/unit: the left half opaque, a faint column
// (alpha 20, under the 0.2 cut-off) just right of the middle, the rest clear.
std::shared_ptr<eng::Sprite> HalfMaskSprite() {
  const int n = 72;
  std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4, 255);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      uint8_t a = x < n / 2 ? 255 : (x < n / 2 + 9 ? 20 : 0);
      px[(static_cast<size_t>(y) * n + x) * 4 + 3] = a;
    }
  auto tex = eng::Texture::FromRgba(n, n, px, "half mask");
  return eng::Sprite::Create(tex, {0.5f, 0.5f}, 18.0f);
}

class SpriteMaskTest : public RenderTest {
protected:
  explicit SpriteMaskTest(bool pixels = true) : RenderTest(320, 180, pixels) {}
  eng::GameObject* MakeMask(eng::Vec2 at) {
    eng::GameObject* m = eng::GameObject::Create("mask");
    m->transform().set_position({at.x, at.y, 0});
    m->AddComponent<eng::SpriteMask>()->sprite = HalfMaskSprite();
    return m;
  }
};

TEST_F(SpriteMaskTest, VisibleInsideDrawsOnlyWhereTheMaskIsOpaque) {
  eng::GameObject* mask = MakeMask({0, 0});
  auto* inside = Square("inside", {0, 0}, Color(1, 0, 0), "Default", 0, &mask->transform(), 6.0f);
  inside->set_maskInteraction(eng::SpriteMaskInteraction::VisibleInsideMask);
  app.RunFrames(1);
  EXPECT_COLOR(PixelAtWorld({-1, 0}), kRed);     // opaque half
  EXPECT_COLOR(PixelAtWorld({0.25f, 0}), kSea);  // faint column, under the cut-off
  EXPECT_COLOR(PixelAtWorld({1.5f, 0}), kSea);   // clear half
  EXPECT_COLOR(PixelAtWorld({-1, 2.5f}), kSea);  // above the mask, inside the square
  EXPECT_COLOR(PixelAtWorld({-2.5f, 0}), kSea);  // left of the mask
  // Exact edge: the last opaque column is world x in [-1/18, 0), the next is clear.
  eng::Vec3 edge = camera->WorldToScreenPoint({0, 0, 0});
  int ex = static_cast<int>(edge.x), ey = static_cast<int>(edge.y);
  EXPECT_COLOR(app.ReadPixel(ex - 1, ey), kRed);
  EXPECT_COLOR(app.ReadPixel(ex, ey), kSea);
  EXPECT_EQ(app.app().renderSystem().stats().maskedRuns, 1);
}

TEST_F(SpriteMaskTest, VisibleOutsideIsTheComplement) {
  eng::GameObject* mask = MakeMask({0, 0});
  auto* outside = Square("outside", {0, 0}, Color(0, 1, 0), "Default", 0, &mask->transform(), 6.0f);
  outside->set_maskInteraction(eng::SpriteMaskInteraction::VisibleOutsideMask);
  app.RunFrames(1);
  EXPECT_COLOR(PixelAtWorld({-1, 0}), kSea);
  EXPECT_COLOR(PixelAtWorld({0.25f, 0}), kGreen);
  EXPECT_COLOR(PixelAtWorld({1.5f, 0}), kGreen);
  EXPECT_COLOR(PixelAtWorld({-1, 2.5f}), kGreen);
}

TEST_F(SpriteMaskTest, OnlyRenderersUnderTheMaskThatAskForItAreClipped) {
  eng::GameObject* mask = MakeMask({0, 0});
  // Under the mask without interaction: drawn whole.
  Square("plain_child", {0, 2.5f}, Color(0, 0, 1), "Default", 0, &mask->transform(), 1.0f);
  // Asks for the mask but is not under one: drawn whole.
  auto* stray = Square("stray", {1.5f, -2.5f}, Color(1, 1, 1), "Default", 0, nullptr, 1.0f);
  stray->set_maskInteraction(eng::SpriteMaskInteraction::VisibleInsideMask);
  // The mask itself draws nothing.
  app.RunFrames(1);
  EXPECT_COLOR(PixelAtWorld({0, 2.5f}), kBlue);
  EXPECT_COLOR(PixelAtWorld({1.5f, -2.5f}), kWhite);
  EXPECT_COLOR(PixelAtWorld({-1, 0}), kSea);
}

TEST_F(SpriteMaskTest, MaskedContentStillSortsWithTheRest) {
  eng::GameObject* mask = MakeMask({0, 0});
  auto* inside = Square("inside", {0, 0}, Color(1, 0, 0), "Default", 5, &mask->transform(), 6.0f);
  inside->set_maskInteraction(eng::SpriteMaskInteraction::VisibleInsideMask);
  Square("below", {0, 0}, Color(0, 0, 1), "Default", 0, nullptr, 8.0f);
  Square("above", {-1.5f, 1.5f}, Color(0, 1, 0), "Default", 10, nullptr, 1.0f);
  app.RunFrames(1);
  EXPECT_COLOR(PixelAtWorld({-0.5f, -0.5f}), kRed);   // masked red over blue
  EXPECT_COLOR(PixelAtWorld({1.5f, 0}), kBlue);       // clipped away: blue shows through
  EXPECT_COLOR(PixelAtWorld({-1.5f, 1.5f}), kGreen);  // drawn after the masked run
}

TEST_F(SpriteMaskTest, MovingTheMaskMovesTheClip) {
  eng::GameObject* mask = MakeMask({0, 0});
  auto* inside = Square("inside", {0, 0}, Color(1, 0, 0), "Default", 0, nullptr, 8.0f);
  inside->transform().SetParent(&mask->transform());
  inside->set_maskInteraction(eng::SpriteMaskInteraction::VisibleInsideMask);
  inside->transform().set_position({0, 0, 0});
  mask->transform().set_position({2, 0, 0});
  app.RunFrames(1);
  EXPECT_COLOR(PixelAtWorld({1, 0}), kRed);
  EXPECT_COLOR(PixelAtWorld({-1, 0}), kSea);
}

// The accelerated path (offscreen targets and custom blend modes) needs a
// display; run under a virtual one (xvfb-run) it checks the same pixels.
class SpriteMaskGpuTest : public SpriteMaskTest {
protected:
  // The null-renderer app leaves SDL video alone, so the window gets a real driver.
  SpriteMaskGpuTest() : SpriteMaskTest(false) {}
};

TEST_F(SpriteMaskGpuTest, AcceleratedRendererMasksTheSame) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display for an accelerated renderer";
  eng::RenderBackendOptions o;
  o.width = 320;
  o.height = 180;
  o.highDpi = false;
  auto gpu = eng::CreateWindowRenderBackend(o);
  if (!gpu || gpu->name().find("software") != std::string::npos) GTEST_SKIP() << "no accelerated renderer";
  gpu->set_keepFrames(true);
  eng::GameObject* mask = MakeMask({0, 0});
  auto* inside = Square("inside", {0, 0}, Color(1, 0, 0), "Default", 0, &mask->transform(), 6.0f);
  inside->set_maskInteraction(eng::SpriteMaskInteraction::VisibleInsideMask);
  auto* outside = Square("outside", {0, 3.5f}, Color(0, 1, 0), "Default", 1, &mask->transform(), 6.0f);
  outside->set_maskInteraction(eng::SpriteMaskInteraction::VisibleOutsideMask);
  eng::RenderSystem rs(*gpu);
  rs.RenderFrame();
  int w = 0, h = 0;
  ASSERT_TRUE(gpu->OutputSize(w, h));
  ASSERT_EQ(w, 320) << "the window manager resized the window";
  auto px = [&](eng::Vec2 p) {
    eng::Vec3 sp = camera->WorldToScreenPoint({p.x, p.y, 0});
    eng::Color32 c{};
    EXPECT_TRUE(gpu->ReadPixel(static_cast<int>(sp.x), static_cast<int>(sp.y), c));
    return c;
  };
  EXPECT_COLOR(px({-1, -1}), kRed);
  EXPECT_COLOR(px({0.25f, -1}), kSea);
  EXPECT_COLOR(px({1.5f, -1}), kSea);
  EXPECT_COLOR(px({-1, 1.5f}), kRed);      // red inside, green (outside-only) hidden there
  EXPECT_COLOR(px({1.5f, 1.5f}), kGreen);  // green where the mask is clear
  EXPECT_COLOR(px({0, 4.5f}), kGreen);     // above the mask entirely
}

}  // namespace
}  // namespace render_test
