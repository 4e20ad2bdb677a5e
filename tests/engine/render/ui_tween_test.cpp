// UI tweens: colours, fades and sizes reach their targets on game time, are
// found by their component's tag, and end quietly with their component.
#include <gtest/gtest.h>

#include "eng/core/time.h"
#include "eng/tween/tweens.h"
#include "eng/ui/canvas_group.h"
#include "eng/ui/text.h"
#include "eng/ui/ui_tween.h"
#include "ui_fixture.h"

namespace {

class UiTweens : public ui_test::UiTest {
protected:
  // The base fixture is constructed first, so the engine already exists when the tweens are
  // installed in it.
  UiTweens() { eng::InstallTweens(app().engine()); }
  // The time scale is global state. Resetting it here keeps a test that stops while paused from
  // freezing the next one.
  ~UiTweens() override { eng::Time::setTimeScale(1); }
};

TEST_F(UiTweens, FadesAndColoursReachTheirEndOnGameTime) {
  eng::Canvas* canvas = MakeCanvas();
  eng::Image* img = MakeImage("Img", canvas->transform(), 0, 0, 100, 100, {1, 1, 1, 1});
  auto* group = canvas->gameObject().AddComponent<eng::CanvasGroup>();
  eng::Tween::Fade(*img, 0, 1.0f);
  eng::Tween::Fade(*group, 0.5f, 1.0f);
  app().RunFrames(10);
  const float mid = img->alpha();
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 1);
  EXPECT_EQ(img->color().r, 1) << "a fade leaves the colour alone";

  eng::Time::setTimeScale(0);
  app().RunFrames(10);
  EXPECT_FLOAT_EQ(img->alpha(), mid) << "paused with the game";
  eng::Time::setTimeScale(1);
  // The ten paused frames add nothing, so the one-second fades must finish within the first ten
  // frames and these 25.
  app().RunFrames(25);
  EXPECT_FLOAT_EQ(img->alpha(), 0);
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);

  // The image is fully transparent by now, so this also checks that a colour tween drives alpha
  // back to 1.
  eng::Tween::Color(*img, {1, 0, 0, 1}, 0.5f);
  app().RunFrames(20);
  EXPECT_EQ(img->color(), eng::Color(1, 0, 0, 1));
}

TEST_F(UiTweens, TweensAreTaggedWithTheirComponentAndEndWithIt) {
  eng::Canvas* canvas = MakeCanvas();
  eng::Image* img = MakeImage("Img", canvas->transform(), 0, 0, 100, 100);
  eng::RectTransform* panel = img->rectTransform();
  eng::RectTransform* child = MakeRect("Child", *panel, 0, 0, 0, 0);
  // A stretched child takes its size from the parent, which lets the size tween show through it
  // below.
  child->Stretch();

  eng::Tween::Fade(*img, 0, 2.0f);
  // Both tweens act on one game object but carry different components as tags, so each can be
  // queried separately.
  eng::Tween::Size(*panel, {300, 50}, 0.5f);
  EXPECT_TRUE(eng::Tweens::IsTweening(img));
  EXPECT_TRUE(eng::Tweens::IsTweening(panel));
  app().RunFrames(20);
  EXPECT_EQ(panel->sizeDelta(), eng::Vec2(300, 50));
  EXPECT_EQ(child->size(), eng::Vec2(300, 50)) << "children follow a size tween";

  // Only the two-second fade is still running here, as the size tween has ended.
  eng::Tweens::Kill(img);
  EXPECT_FALSE(eng::Tweens::IsTweening(img));
  // A fresh fade is started so that the image is destroyed in the middle of a tween.
  eng::Tween::Fade(*img, 1, 2.0f);
  eng::Destroy(&img->gameObject());
  const int errors = app().log().Errors();
  app().RunFrames(5);
  EXPECT_EQ(app().log().Errors(), errors) << "a destroyed target ends its tween silently";
  // Neither the killed tween nor the one whose target died may remain in the list.
  EXPECT_EQ(eng::Tweens::TweenCount(), 0);
}

TEST_F(UiTweens, FadingALabelDoesNotRasteriseItAgain) {
  UI_REQUIRE_FONT(font);
  eng::Canvas* canvas = MakeCanvas();
  auto* text = MakeRect("Label", canvas->transform(), 0, 0, 400, 100)->gameObject().AddComponent<eng::Text>();
  text->set_font(eng::Font::Load(font));
  text->set_text("<color=#6DAF1A>Green</color>");
  app().RunFrames(1);
  // Baseline after the first drawn frame. The tag colour is part of the raster, so the fade has to
  // reach it through alpha at draw time.
  const int rasters = text->rasterCount();
  ASSERT_GE(rasters, 1);
  eng::Tween::Fade(*text, 0, 0.5f);
  app().RunFrames(20);
  EXPECT_FLOAT_EQ(text->alpha(), 0);
  EXPECT_EQ(text->rasterCount(), rasters);
}

}  // namespace
