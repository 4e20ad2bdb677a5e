// The lobby's chapter carousel (LoopScrollView over the real builder's row)
// driven through the UI event system with the headless pointer: layout,
// wrapping, the slide to the centre, the centre sound, the items' states,
// and taps that land while the row is still sliding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "eng/anim/vector_clip.h"
#include "eng/tween/tweens.h"
#include "game/core/scale_animation.h"
#include "lobby_fixture.h"

namespace {

using nautilo::LoopScrollItem;
using nautilo::LoopScrollView;

// The lean row of the layout rules: 100 apart, three on the right.
void Lean(LoopScrollView& v) {
  v.itemDistance = 100;
  v.rightLimitCount = 3;
  v.snapSpeed = 300;
  v.changeScaleSpeed = 10;
  v.changePositionSpeed = 300;
}

class CarouselTest : public lobby_test::LobbyTest {
protected:
  // One item per slot of a whole row, never an empty side. Items wrap when
  // the centre changes, so in between they may stand up to one item beyond
  // the window; at rest they are inside it.
  void ExpectWholeRow(bool atRest) {
    const float slack = atRest ? 0.0f : static_cast<float>(view().itemDistance);
    std::vector<float> offsets;
    int left = 0, right = 0;
    for (int i = 0; i < 9; ++i) {
      offsets.push_back(Offset(i));
      EXPECT_LE(Offset(i), view().rightLimitDistance + slack) << "item " << i;
      EXPECT_GE(Offset(i), view().leftLimitDistance - slack) << "item " << i;
      left += Offset(i) < -1;
      right += Offset(i) > 1;
    }
    EXPECT_GE(left, 2);
    EXPECT_GE(right, 2);
    std::sort(offsets.begin(), offsets.end());
    for (size_t i = 1; i < offsets.size(); ++i)
      EXPECT_NEAR(offsets[i] - offsets[i - 1], static_cast<float>(view().itemDistance), 0.01f) << "slot " << i;
  }
  int Nearest() {
    int best = 0;
    for (int i = 1; i < 9; ++i)
      if (std::fabs(Offset(i)) < std::fabs(Offset(best))) best = i;
    return best;
  }
  // Drags by `units` canvas units along x from the middle of the screen.
  void Swipe(float units, int frames) {
    const eng::Vec2 from{640, 360};
    app().Drag(from, {from.x + units * PixelsPerUnit(), from.y}, frames);
  }
  bool RunUntilSettled(int maxFrames) {
    return app().RunUntil([&] { return view().IsSettled() && !view().draging; }, maxFrames);
  }
};

TEST_F(CarouselTest, NineItemsStartInTheirSlotsAroundTheKeptCentre) {
  struct Case {
    int center;
    float contentX;
    std::vector<float> x;
  };
  const std::vector<Case> cases = {
      {0, 0, {0, 100, 200, -600, -500, -400, -300, -200, -100}},
      // Centred on item 5 (x -400): the three right items wrap to its left.
      {5, 400, {-900, -800, -700, -600, -500, -400, -300, -200, -100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.center);
    LoopScrollView::centerIndex = c.center;
    BuildCarousel(Lean);
    EXPECT_FLOAT_EQ(contentX(), c.contentX);
    EXPECT_EQ(content().sizeDelta(), eng::Vec2(0, 0));
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(item(i).index, i);
      EXPECT_FLOAT_EQ(item(i).Trans()->anchoredPosition().x, c.x[static_cast<size_t>(i)]) << "item " << i;
    }
    EXPECT_EQ(item(0).gameObject().name(), "Whale");
    EXPECT_EQ(item(8).gameObject().name(), "Adventure");
    EXPECT_FLOAT_EQ(view().rightLimitDistance, 302);
    EXPECT_FLOAT_EQ(view().leftLimitDistance, -602);
    EXPECT_TRUE(view().scrollRect->horizontal);
    EXPECT_FALSE(view().scrollRect->vertical);
    eng::Destroy(&view().gameObject());
    Frames(1);
  }
}

TEST_F(CarouselTest, ARowDraggedFarEitherWayWrapsAndKeepsTheNearestItemCentred) {
  BuildCarousel(Lean);
  Frames(1);
  for (const float units : {-1450.0f, 2380.0f}) {
    SCOPED_TRACE(units);
    const eng::Vec2 from{640, 360};
    const int frames = 60;
    app().Press(from);
    Frames(1);
    for (int f = 1; f <= frames; ++f) {
      app().Move({from.x + units * PixelsPerUnit() * static_cast<float>(f) / frames, from.y});
      Frames(1);
      ExpectWholeRow(false);
      ASSERT_EQ(LoopScrollView::centerIndex, Nearest()) << "frame " << f;
    }
    app().Release({from.x + units * PixelsPerUnit(), from.y});
    ASSERT_TRUE(RunUntilSettled(60));
    ExpectWholeRow(true);
    EXPECT_EQ(Offset(LoopScrollView::centerIndex), 0);
  }
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

TEST_F(CarouselTest, AReleasedSwipeSlidesToTheNearestItemAndStopsExactlyThereWithOneSoundPerCentre) {
  BuildCarousel();  // the lobby's own values
  Frames(2);
  ASSERT_EQ(effMainPlays(), 0) << "laying out is no change of centre";

  // Through two centres: 1.3 items to the left.
  std::vector<int> centres{LoopScrollView::centerIndex};
  const eng::Vec2 from{640, 360};
  const float units = -1.3f * static_cast<float>(view().itemDistance);
  app().Press(from);
  Frames(1);
  for (int f = 1; f <= 12; ++f) {
    app().Move({from.x + units * PixelsPerUnit() * static_cast<float>(f) / 12, from.y});
    Frames(1);
    if (LoopScrollView::centerIndex != centres.back()) centres.push_back(LoopScrollView::centerIndex);
  }
  const float released = contentX();
  app().Release({from.x + units * PixelsPerUnit(), from.y});
  Frames(1);
  EXPECT_FALSE(view().draging);
  EXPECT_FALSE(view().scrollRect->inertia) << "the row slides to the centre, it does not coast";
  EXPECT_EQ(centres, (std::vector<int>{0, 1}));

  int frames = 0;
  while (!view().IsSettled() && frames < 60) {
    const float before = contentX();
    Frames(1);
    ++frames;
    EXPECT_LE(std::fabs(contentX() - view().TargetX()), std::fabs(before - view().TargetX())) << "frame " << frames;
  }
  ASSERT_TRUE(view().IsSettled()) << "content " << contentX() << " target " << view().TargetX();
  EXPECT_NE(released, contentX());
  EXPECT_EQ(contentX(), -item(1).Trans()->anchoredPosition().x);
  Frames(10);
  EXPECT_EQ(contentX(), view().TargetX()) << "and stays there";
  EXPECT_EQ(effMainPlays(), 1);

  // A swipe back to the right: one more centre, one more sound.
  Swipe(static_cast<float>(view().itemDistance), 10);
  ASSERT_TRUE(RunUntilSettled(60));
  EXPECT_EQ(LoopScrollView::centerIndex, 0);
  EXPECT_EQ(effMainPlays(), 2);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

TEST_F(CarouselTest, TheSlideLandsExactlyWhateverIsLeftToGo) {
  BuildCarousel(Lean);  // 10 units a frame
  for (const float left : {37.0f, -43.0f, 7.0f, 2.5f, 1.5f, -2.0f}) {
    SCOPED_TRACE(left);
    content().set_anchoredPosition({view().TargetX() + left, 0});
    ASSERT_TRUE(RunUntilSettled(10));
    Frames(3);
    EXPECT_EQ(contentX(), view().TargetX()) << "a step longer than what is left must not swing past";
  }
}

TEST_F(CarouselTest, TheCentreAnimalPlaysAndGrowsWhileTheSideOnesRestAndPulse) {
  BuildCarousel();
  Frames(15);
  const auto centreIs = [&](int c) {
    for (int i = 0; i < 9; ++i) {
      SCOPED_TRACE(i);
      LoopScrollItem& it = item(i);
      const bool centre = i == c;
      EXPECT_EQ(it.state(), centre ? LoopScrollItem::EState::CENTER : LoopScrollItem::EState::SIDE);
      ASSERT_TRUE(it.clipController.get());
      EXPECT_EQ(it.clipController->isPlaying(), centre);
      EXPECT_EQ(it.scaleAnimation->IsPlaying(), !centre);
      EXPECT_EQ(it.Trans()->localScale(), centre ? it.centerScale : it.sideScale);
      EXPECT_EQ(it.Trans()->anchoredPosition().y, centre ? view().centerY : view().sideY);
      EXPECT_EQ(it.clipController->clip()->tint(), centre ? view().centerTint : view().sideTint);
      if (!centre) {
        EXPECT_EQ(it.clipController->currentFrame(), 0) << "a side animal stands still on its start";
      }
    }
  };
  centreIs(0);
  EXPECT_GT(item(0).clipController->currentFrame(), 0);
  // The centre's pulse is off and its animal back at its own scale.
  EXPECT_EQ(item(0).scaleAnimation->transform().localScale(), item(0).scaleAnimation->originScale);

  Swipe(-static_cast<float>(view().itemDistance), 10);
  ASSERT_TRUE(RunUntilSettled(60));
  Frames(1);
  const int firstFrame = item(1).clipController->currentFrame();
  EXPECT_LT(firstFrame, 20) << "the new centre plays from its start";
  Frames(15);
  centreIs(1);

  view().set_enabled(false);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(item(i).state(), LoopScrollItem::EState::NONE);
    EXPECT_FALSE(item(i).scaleAnimation->IsPlaying());
  }
}

// A tap that lands while the row still slides must compare against the
// animal the child sees in the middle, not against the one still on its way.
TEST_F(CarouselTest, ATapWhileTheRowSlidesOnlyOpensTheAnimalSeenInTheMiddle) {
  BuildCarousel([](LoopScrollView& v) { v.snapSpeed = 600; });  // about a second across one item
  std::vector<int> opened;
  onSelect = [&](LoopScrollItem& it) {  // the lobby's choice
    if (it.index == LoopScrollView::centerIndex) opened.push_back(it.index);
    else LoopScrollView::centerIndex = it.index;
  };
  Frames(15);

  app().Tap(ScreenOf(1));  // the shark, at the right: it comes to the middle
  ASSERT_EQ(taps, std::vector<int>{1});
  ASSERT_EQ(LoopScrollView::centerIndex, 1);
  ASSERT_FALSE(view().IsSettled());
  Frames(2);
  ASSERT_EQ(Nearest(), 0) << "the whale is still the one in the middle";

  app().Tap(ScreenOf(1));  // the shark again, still far from the middle
  EXPECT_TRUE(opened.empty()) << "opened the chapter of an animal at the side";
  EXPECT_EQ(LoopScrollView::centerIndex, 1) << "the tap only brings it on";

  app().Tap(ScreenOf(Nearest()));  // the whale, in the middle
  EXPECT_EQ(opened, std::vector<int>{0}) << "the animal in the middle opens";
  EXPECT_EQ(LoopScrollView::centerIndex, 0);
  ASSERT_TRUE(RunUntilSettled(60));
  EXPECT_EQ(Offset(0), 0);

  // Settled: a tap on the centre opens it; a press alone changes nothing.
  app().Tap(ScreenOf(0));
  EXPECT_EQ(opened, (std::vector<int>{0, 0}));
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

}  // namespace
