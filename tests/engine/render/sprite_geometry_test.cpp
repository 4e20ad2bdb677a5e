// Sprite geometry on the software renderer: rotations by quarter turns,
// mirroring, and large sprites reaching off screen drawn without seams.
#include <vector>

#include "eng/render/render_system.h"
#include "render_fixture.h"

namespace render_test {
namespace {

// 36x36 texels, quadrants: top-left red, top-right green, bottom-left blue,
// bottom-right white; 9 px per unit, so 4x4 units.
std::shared_ptr<eng::Sprite> Quadrants() {
  const int n = 36;
  std::vector<uint8_t> px(n * n * 4, 255);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      uint8_t* p = &px[static_cast<size_t>(y * n + x) * 4];
      bool left = x < n / 2, top = y < n / 2;
      if (top && left) p[1] = p[2] = 0;
      else if (top) p[0] = p[2] = 0;
      else if (left) p[0] = p[1] = 0;
    }
  auto tex = eng::Texture::FromRgba(n, n, px, "quadrants");
  tex->filterMode = eng::FilterMode::Point;
  return eng::Sprite::Create(tex, {0.5f, 0.5f}, 9.0f);
}

char Name(eng::Color32 c) {
  if (c == kRed) return 'R';
  if (c == kGreen) return 'G';
  if (c == kBlue) return 'B';
  if (c == kWhite) return 'W';
  return '?';
}

class SpriteGeometryTest : public RenderTest {
protected:
  // Quadrant colours on screen: top-left, top-right, bottom-left, bottom-right.
  std::string Corners() {
    app.RunFrames(1);
    return {Name(PixelAtWorld({-1, 1})), Name(PixelAtWorld({1, 1})), Name(PixelAtWorld({-1, -1})),
            Name(PixelAtWorld({1, -1}))};
  }
};

TEST_F(SpriteGeometryTest, QuarterTurnsAndMirrors) {
  auto* r = Square("q", {0, 0}, eng::Color::White());
  r->set_sprite(Quadrants());
  struct Case {
    float angle;
    bool flipX, flipY;
    eng::Vec3 scale;
    const char* want;
  };
  const Case cases[] = {
      {0, false, false, {1, 1, 1}, "RGBW"},
      {90, false, false, {1, 1, 1}, "GWRB"},  // counter-clockwise
      {180, false, false, {1, 1, 1}, "WBGR"},
      {270, false, false, {1, 1, 1}, "BRWG"},
      {-90, false, false, {1, 1, 1}, "BRWG"},
      {0, true, false, {1, 1, 1}, "GRWB"},
      {0, false, true, {1, 1, 1}, "BWRG"},
      {0, true, true, {1, 1, 1}, "WBGR"},
      {0, false, false, {-1, 1, 1}, "GRWB"},  // negative scale mirrors like flipX
      {90, true, false, {1, 1, 1}, "RBGW"},
      {30, false, false, {1, 1, 1}, "RGBW"},  // small turn: each sample stays in its quadrant
  };
  for (const Case& c : cases) {
    r->transform().set_localEulerAngles({0, 0, c.angle});
    r->transform().set_localScale(c.scale);
    r->flipX = c.flipX;
    r->flipY = c.flipY;
    EXPECT_EQ(Corners(), c.want) << "angle " << c.angle << " flipX " << c.flipX << " flipY " << c.flipY << " scale.x "
                                 << c.scale.x;
  }
}

TEST_F(SpriteGeometryTest, LargeSpritePastTheScreenEdgesHasNoSeam) {
  // 900x200 texels of 10-px vertical stripes at 1 texel per pixel, reaching
  // past both sides of the 320-px screen: every column must show the
  // stripe its texel says, above and below the quad's diagonal alike.
  const int w = 900, h = 200;
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x / 10) % 2) px[(static_cast<size_t>(y) * w + x) * 4 + 1] = 0;  // magenta stripes
  auto tex = eng::Texture::FromRgba(w, h, px, "stripes");
  tex->filterMode = eng::FilterMode::Point;
  auto* r = Square("stripes", {0, 0}, eng::Color::White());
  r->set_sprite(eng::Sprite::Create(tex, {0.5f, 0.5f}, 18.0f));
  app.RunFrames(1);
  // Screen x maps to texel x + (900 - 320) / 2 = x + 290.
  int wrong = 0;
  for (int y : {50, 90, 130})
    for (int x = 0; x < 320; ++x) {
      bool magenta = ((x + 290) / 10) % 2 == 1;
      eng::Color32 c = app.ReadPixel(x, y);
      if ((c.g == 0) != magenta) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(SpriteGeometryTest, ClassicCopiesDrawTheSamePixelsAsBatches) {
  // The benchmark compares the two submissions; they must draw one picture.
  auto quads = Quadrants();
  for (int i = 0; i < 12; ++i) {
    auto* r = Square("s" + std::to_string(i), {-7.0f + i * 1.3f, (i % 3) - 1.0f}, eng::Color::White());
    r->set_sprite(quads);
    r->set_color(eng::Color(1, 1 - i * 0.05f, 1, i % 4 == 0 ? 0.5f : 1.0f));
    r->flipX = i % 2;
    r->flipY = i % 5 == 0;
    r->set_sortingOrder(-i);
  }
  app.RunFrames(1);
  auto copies = eng::CreateOffscreenRenderBackend(320, 180, eng::SubmitMode::CopyPerSprite);
  ASSERT_TRUE(copies);
  eng::RenderSystem classic(*copies);
  classic.RenderFrame();
  EXPECT_EQ(classic.stats().drawCalls, 12);
  EXPECT_EQ(app.app().renderSystem().stats().drawCalls, 1);
  int differ = 0;
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 320; ++x) {
      eng::Color32 a = app.ReadPixel(x, y), b{};
      ASSERT_TRUE(copies->ReadPixel(x, y, b));
      if (std::abs(a.r - b.r) > 1 || std::abs(a.g - b.g) > 1 || std::abs(a.b - b.b) > 1) ++differ;
    }
  EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace render_test
