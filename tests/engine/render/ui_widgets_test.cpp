// Widgets driven by pointers: sliders, toggles and scroll views.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "eng/ui/scroll_rect.h"
#include "eng/ui/slider.h"
#include "eng/ui/toggle.h"
#include "ui_fixture.h"

namespace {

using eng::Vec2;

class Widgets : public ui_test::UiTest {
protected:
  void SetUp() override {
    // Derived fixtures must run this set-up before adding widgets, since it provides the canvas
    // and the events that pointers need.
    MakeEventSystem();
    canvas = MakeCanvas();
  }
  eng::Canvas* canvas = nullptr;
};

// --- slider --------------------------------------------------------------

TEST_F(Widgets, SliderClampsRoundsAndNotifiesOnlyOnChange) {
  auto* slider = MakeRect("Slider", canvas->transform(), 0, 0, 400, 40)->gameObject().AddComponent<eng::Slider>();
  std::vector<float> notices;
  slider->onValueChanged.Add([&](float v) { notices.push_back(v); });

  struct Case {
    // A range may run backwards: with min 10 and max 0, setting 12 gives 10 and setting -3 gives
    // 0. NaN falls to the minimum, and whole numbers round to the nearest, so 3.4 gives 3 and 3.6
    // gives 4.
    float min, max;
    bool whole;
    float set, expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {0, 1, false, 0.5f, 0.5f}, {0, 1, false, 1.5f, 1}, {0, 1, false, -0.2f, 0},      {0, 1, false, nan, 0},
      {0, 10, true, 3.4f, 3},    {0, 10, true, 3.6f, 4}, {0, 10, true, 12, 10},        {10, 0, false, 5, 5},
      {10, 0, false, 12, 10},    {10, 0, false, -3, 0},  {-1, 1, false, 0.25f, 0.25f},
  };
  for (const auto& c : cases) {
    // Rounding is switched off first so that the previous case cannot round the new limits, and on
    // again only once the range is in place.
    slider->set_wholeNumbers(false);
    // The range is first set in ascending order and then as the case gives it, so a reversed case
    // such as 10 to 0 always starts from a known range.
    slider->set_minValue(std::min(c.min, c.max));
    slider->set_maxValue(std::max(c.min, c.max));
    slider->set_minValue(c.min);
    slider->set_maxValue(c.max);
    slider->set_wholeNumbers(c.whole);
    slider->set_value(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
  }

  slider->set_minValue(0);
  slider->set_maxValue(1);
  slider->set_wholeNumbers(false);
  slider->set_value(0.3f);
  // Drops the notices from the table above, so that the checks below see their own.
  notices.clear();
  slider->set_value(0.3f);
  EXPECT_TRUE(notices.empty()) << "same value: no notice";
  slider->set_value(0.7f);
  slider->SetValueWithoutNotify(0.2f);
  // Only the 0.7 was announced; the silent set to 0.2 changed the value and left no notice.
  EXPECT_EQ(notices, (std::vector<float>{0.7f}));
  EXPECT_FLOAT_EQ(slider->value(), 0.2f);
  slider->set_maxValue(0.1f);  // shrinking the range clamps (and says so)
  EXPECT_FLOAT_EQ(slider->value(), 0.1f);
  EXPECT_EQ(notices.back(), 0.1f);
}

TEST_F(Widgets, SliderFillFollowsTheValueAndPointerSetsIt) {
  eng::RectTransform* root = MakeRect("Slider", canvas->transform(), 100, 100, 400, 40);
  auto* slider = root->gameObject().AddComponent<eng::Slider>();
  root->gameObject().AddComponent<eng::Image>();  // the hit area
  eng::RectTransform* area = MakeRect("Fill Area", *root, 0, 0, 400, 40);
  area->Stretch();
  eng::RectTransform* fill = MakeRect("Fill", *area, 0, 0, 0, 0);
  fill->Stretch();
  // The fill lies over the hit area, and with raycasts off the pointer reaches the slider's own
  // image.
  fill->gameObject().AddComponent<eng::Image>()->raycastTarget = false;
  slider->set_fillRect(fill);

  slider->set_value(0.25f);
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f);
  // The filled part is a quarter of the 400-wide area.
  EXPECT_FLOAT_EQ(fill->size().x, 100);

  // The track runs from 100 to 500, so 300 units in is 0.75. The press alone sets the value,
  // before any movement.
  app().Press({100 + 300, 120});
  app().RunFrames(1);
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
  app().Move({100 + 40, 120});  // follows at once: no drag threshold
  app().RunFrames(1);
  EXPECT_NEAR(slider->value(), 0.1f, 1e-4f);
  // The press still holds the slider outside its rect, and the value stops at the maximum.
  app().Move({900, 120});  // past the end
  app().RunFrames(1);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  app().Release({900, 120});
  app().RunFrames(1);

  slider->set_interactable(false);
  // If it acted, this tap 50 units along the track would set 0.125.
  app().Tap({150, 120});
  EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "not interactable: pointers do not move it";
  slider->set_value(0.5f);
  EXPECT_FLOAT_EQ(slider->value(), 0.5f) << "code still can";
}

// --- toggle --------------------------------------------------------------

TEST_F(Widgets, ToggleFlipsOnClickShowsItsMarkAndNotifies) {
  eng::Image* box = MakeImage("Toggle", canvas->transform(), 0, 0, 100, 100);
  auto* toggle = box->gameObject().AddComponent<eng::Toggle>();
  eng::Image* mark = MakeImage("Check", box->transform(), 0, 0, 50, 50);
  // Keeps the mark from taking the taps meant for the box beneath it.
  mark->raycastTarget = false;
  toggle->set_graphic(mark);
  std::vector<bool> notices;
  toggle->onValueChanged.Add([&](bool on) { notices.push_back(on); });
  // A new toggle starts on, so the first tap turns it off and the first notice is false.
  ASSERT_TRUE(toggle->isOn());
  EXPECT_TRUE(mark->enabled());

  app().Tap({50, 50});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(mark->enabled());
  app().Tap({50, 50});
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(notices, (std::vector<bool>{false, true}));

  // The silent setter still updates the mark; it leaves out only the notice.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(mark->enabled());
  toggle->set_interactable(false);
  app().Tap({50, 50});
  EXPECT_FALSE(toggle->isOn());
  // Neither the silent change nor the tap on the disabled toggle added a notice.
  EXPECT_EQ(notices.size(), 2u);
}

// --- scroll view ---------------------------------------------------------

class Scrolling : public Widgets {
protected:
  void SetUp() override {
    Widgets::SetUp();
    view = MakeRect("Scroll View", canvas->transform(), 0, 100, 1280, 400);
    view->gameObject().AddComponent<eng::Image>();
    scroll = view->gameObject().AddComponent<eng::ScrollRect>();
    // Leaves horizontal movement only, so the tests can follow the content by X alone.
    scroll->vertical = false;
    // Content 3000 wide in a view of 1280 leaves 1720 to scroll.
    content = MakeRect("Content", *view, 0, 0, 3000, 400);  // left edges aligned
    scroll->set_content(content);
    scroll->onBeginDrag.Add([this](eng::PointerEventData&) { ++begins; });
    scroll->onDrag.Add([this](eng::PointerEventData&) { ++drags; });
    scroll->onEndDrag.Add([this](eng::PointerEventData&) { ++ends; });
    scroll->onValueChanged.Add([this](Vec2) { ++changes; });
    // Lets the layout settle; changes reported during set-up are then thrown away.
    app().RunFrames(1);
    changes = 0;
  }
  float X() const { return content->anchoredPosition().x; }

  eng::RectTransform* view = nullptr;
  eng::RectTransform* content = nullptr;
  eng::ScrollRect* scroll = nullptr;
  int begins = 0, drags = 0, ends = 0, changes = 0;
};

TEST_F(Scrolling, WithoutInertiaTheContentStopsWhereItWasLeft) {
  scroll->inertia = false;
  scroll->movementType = eng::ScrollRect::MovementType::Unrestricted;
  const float start = X();
  app().Drag({800, 300}, {500, 300}, 10);  // 30-pixel steps; the first crosses the threshold
  const float left = X();
  // The pointer travels 300, but the first 30 are spent crossing the drag threshold, so the
  // content follows for 270.
  EXPECT_NEAR(left, start - 270, 0.5f);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 1);
  // The step that crosses the threshold also raises a drag event, although it does not move the
  // content. That is why the change count below may be 9.
  EXPECT_EQ(drags, 10);
  EXPECT_GE(changes, 9);
  app().RunFrames(30);
  EXPECT_FLOAT_EQ(X(), left);
  EXPECT_EQ(scroll->velocity(), Vec2{});
}

TEST_F(Scrolling, WithInertiaTheContentGlidesAndDecelerates) {
  scroll->inertia = true;
  scroll->movementType = eng::ScrollRect::MovementType::Unrestricted;
  app().Drag({800, 300}, {500, 300}, 10);
  const float released = X();
  std::vector<float> steps;
  float last = released;
  for (int i = 0; i < 20; ++i) {
    app().RunFrames(1);
    // The content moves left and X falls, so subtracting this way round gives positive distances.
    steps.push_back(last - X());
    last = X();
  }
  EXPECT_GT(released - X(), 100) << "keeps moving left after release";
  for (size_t i = 1; i < steps.size(); ++i) {
    EXPECT_GT(steps[i], 0) << i;
    EXPECT_LT(steps[i], steps[i - 1]) << "slows down, frame " << i;
  }
  // The velocity must reach exactly zero in finite time, not merely shrink towards it.
  EXPECT_TRUE(app().RunUntil([&] { return scroll->velocity() == Vec2{}; }, 300)) << "comes to rest";
  const float rest = X();
  app().RunFrames(5);
  EXPECT_FLOAT_EQ(X(), rest);
}

TEST_F(Scrolling, ClampedAndElasticKeepTheContentInsideTheView) {
  scroll->inertia = false;
  scroll->movementType = eng::ScrollRect::MovementType::Clamped;
  const float start = X();
  app().Drag({300, 300}, {900, 300}, 10);  // pull right, past the left edge
  EXPECT_NEAR(X(), start, 0.01f) << "clamped at the left edge";
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-4f);

  scroll->movementType = eng::ScrollRect::MovementType::Elastic;
  // Pressed and moved by hand rather than with Drag, so the position can be read while the pointer
  // is still down.
  app().Press({300, 300});
  app().RunFrames(1);
  for (int i = 1; i <= 10; ++i) {
    app().Move({300.0f + 60 * i, 300});
    app().RunFrames(1);
  }
  const float stretched = X() - start;
  EXPECT_GT(stretched, 10) << "elastic lets it past the edge";
  // Free movement would be 600 less the 60 of the first step, so anything below 540 shows
  // resistance.
  EXPECT_LT(stretched, 540) << "with resistance";
  app().Release({900, 300});
  // Inertia is still off, so the way back comes from the elastic movement itself.
  app().RunFrames(60);
  EXPECT_NEAR(X(), start, 0.5f) << "and springs back";
}

TEST_F(Scrolling, NormalizedPositionMapsTheContentEdgesOntoTheView) {
  scroll->set_horizontalNormalizedPosition(1);
  eng::Vec3 vc[4], cc[4];
  view->GetWorldCorners(vc);
  content->GetWorldCorners(cc);
  // Corner 2 lies on the right edge, and corner 0, used below, on the left.
  EXPECT_NEAR(cc[2].x, vc[2].x, 1e-2f) << "right edges meet";
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-4f);
  scroll->set_horizontalNormalizedPosition(0.5f);
  content->GetWorldCorners(cc);
  // Halfway through the 1720 of travel, the content's left edge lies 860 left of the view's.
  EXPECT_NEAR(cc[0].x, vc[0].x - (3000 - 1280) * 0.5f, 1e-2f);
  app().RunFrames(1);
  // Two positions were set with no frame in between, and they arrive as a single notice.
  EXPECT_EQ(changes, 1) << "moves made by code are reported too, once per frame";
  scroll->set_normalizedPosition({0, 0});
  content->GetWorldCorners(cc);
  EXPECT_NEAR(cc[0].x, vc[0].x, 1e-2f);
}

TEST_F(Scrolling, ZeroSizeContentScrollsFreelyWhenUnrestricted) {
  // A carousel: the content is an empty anchor its items hang from.
  content->set_sizeDelta({0, 0});
  content->set_anchoredPosition({-200, 0});
  scroll->movementType = eng::ScrollRect::MovementType::Unrestricted;
  scroll->inertia = false;
  app().Drag({600, 300}, {900, 300}, 10);
  // The same threshold loss of 30 applies here, this time moving right from -200.
  EXPECT_NEAR(X(), -200 + 270, 0.5f);
  scroll->SetContentPosition({-500, 40});
  EXPECT_EQ(content->anchoredPosition(), Vec2(-500, 0)) << "vertical is off: y stays";
  const Vec2 n = scroll->normalizedPosition();
  // With no content width to divide by, the result must still be an ordinary number.
  EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y));
}

}  // namespace
