// Colour and alpha tweens of sprite renderers, on the manual clock.
#include "eng/render/sprite_tweens.h"
#include "eng/tween/tweens.h"
#include "render_fixture.h"

namespace render_test {
namespace {

class SpriteTweenTest : public RenderTest {
protected:
  SpriteTweenTest() { eng::InstallTweens(app.engine()); }
};

TEST_F(SpriteTweenTest, FadeMovesOnlyAlphaAndShowsOnScreen) {
  auto* r = Square("s", {0, 0}, eng::Color(1, 1, 1));
  r->set_color(eng::Color(1, 0, 0, 1));
  eng::Tween::Fade(*r, 0, 1.0f).SetEase(eng::Ease::Linear);
  app.RunFrames(15);  // about half a second
  float a = r->color().a;
  EXPECT_NEAR(a, 0.5f, 0.04f);
  EXPECT_EQ(r->color().r, 1);
  // What is drawn is that alpha: red over the sea (0, 64, 128).
  eng::Color32 mid = PixelAtWorld({0, 0});
  EXPECT_NEAR(mid.r, 255 * a, 3);
  EXPECT_NEAR(mid.b, 128 * (1 - a), 3);
  app.RunFrames(20);
  EXPECT_FLOAT_EQ(r->color().a, 0);
  EXPECT_COLOR(PixelAtWorld({0, 0}), kSea);
}

TEST_F(SpriteTweenTest, ColorTweenReachesItsEndAndDiesWithTheRenderer) {
  auto* r = Square("s", {0, 0}, eng::Color(1, 1, 1));
  eng::Tween::Color(*r, eng::Color(0, 0, 1, 1), 0.5f);
  app.RunFrames(20);
  EXPECT_EQ(r->color(), eng::Color(0, 0, 1, 1));
  EXPECT_COLOR(PixelAtWorld({0, 0}), kBlue);
  auto* doomed = Square("d", {3, 0}, eng::Color(1, 1, 1));
  eng::Tween::Fade(*doomed, 0, 2.0f);
  app.RunFrames(2);
  EXPECT_TRUE(eng::Tweens::IsTweening(doomed));
  eng::Destroy(&doomed->gameObject());
  app.RunFrames(3);  // ends silently: no error, no touch of freed memory
  EXPECT_EQ(app.log().Errors(), 0) << app.log().Dump();
  EXPECT_EQ(eng::Tweens::TweenCount(), 0);
}

}  // namespace
}  // namespace render_test
