// VelmoEffect and its three effects on the headless app's manual clock:
// how many sparkles and twinkles, where they go, when they end, and the
// click splash's frames under a finger.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "effect_fixture.h"
#include "eng/core/error.h"
#include "eng/core/log.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/game_object.h"
#include "eng/scene/templates.h"
#include "eng/scene/transform.h"
#include "eng/scene/world.h"
#include "game/input/input_controller.h"
#include "game/input/pointer_info.h"
#include "game/presentation/camera_controller.h"
#include "game/presentation/effect_bling.h"
#include "game/presentation/effect_click.h"
#include "game/presentation/effect_drag.h"
#include "game/presentation/effect_twinkle.h"
#include "game/presentation/velmo_effect.h"

namespace {

using effect_test::EffectTest;
using nautilo::Effect_Bling;
using nautilo::Effect_Twinkle;
using nautilo::VelmoEffect;

// Can give null when no child has that name; callers pass the result to Children, which accepts
// null, or assert on it first.
eng::Transform* Child(eng::GameObject& go, const char* name) { return go.transform().Find(name); }

// Takes a snapshot of the direct children, so a test can keep the list while the hierarchy
// changes; a null parent gives an empty list. The pointers are raw and die with their objects, so
// tests that run frames while the objects may go wrap them in handles first.
std::vector<eng::GameObject*> Children(eng::Transform* parent) {
  std::vector<eng::GameObject*> out;
  if (!parent) return out;
  for (int i = 0; i < parent->childCount(); ++i) out.push_back(&parent->GetChild(i)->gameObject());
  return out;
}

// Distance in the plane: z is left out, so drawing depth can't count as travel.
float Length(eng::Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

TEST(EffectBlingColor, EdgeColoursByTypeAndBlackOtherwise) {
  using T = Effect_Bling::EffectColorType;
  // The last two rows check the fallback: None, and 42, which is cast from outside the named
  // values, must both give black.
  const struct {
    T type;
    uint8_t r, g, b;
  } cases[] = {{T::Blue, 24, 228, 236}, {T::Green, 24, 230, 53},      {T::Yellow, 255, 240, 58},
               {T::Red, 255, 58, 102},  {T::Purple, 158, 58, 255},    {T::Gray, 160, 160, 160},
               {T::None, 0, 0, 0},      {static_cast<T>(42), 0, 0, 0}};
  for (const auto& c : cases)
    EXPECT_TRUE(Effect_Bling::GetEdgeColor(c.type) == eng::Color::FromRgba8(c.r, c.g, c.b)) << static_cast<int>(c.type);
}

TEST_F(EffectTest, BlingSendsNineSparklesPerCountOutAndRemovesItselfWhenTheLastLands) {
  // Nine sparkles per count, with the fraction cut off: 1.5 x 9 = 13.5 gives 13. A count of 0 is
  // allowed and gives an effect without sparkles.
  const struct {
    float count;
    int sparkles;
  } cases[] = {{1, 9}, {2, 18}, {1.5f, 13}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    Effect_Bling* bling = VelmoEffect::Instance()->ShowBling({2, 1}, 1.2f, 1.7f, 0, c.count, false);
    // The effect destroys itself during the test, so it is watched through a handle, which reads
    // as null once the object is gone.
    eng::Handle<eng::GameObject> effect(&bling->gameObject());
    EXPECT_EQ(bling->transform().position().x, 2);
    EXPECT_EQ(bling->transform().position().z, 0);
    std::vector<eng::GameObject*> sparkles = Children(Child(*effect, "Bling"));
    ASSERT_EQ(static_cast<int>(sparkles.size()), c.sparkles);
    // With no sparkle there is no last landing to end the effect, so it has to go within the next
    // frame.
    if (c.sparkles == 0) {
      Frames(1);
      EXPECT_FALSE(effect.get()) << "a burst without sparkles must not leave its object behind";
      continue;
    }
    std::vector<eng::Handle<eng::GameObject>> alive(sparkles.begin(), sparkles.end());
    // Farthest distance from the centre seen so far, by sparkle index. It is kept here because a
    // sparkle can't be measured once it has landed and gone.
    std::map<size_t, float> reach;
    for (eng::GameObject* s : sparkles) {
      auto* r = s->GetComponent<eng::SpriteRenderer>();
      ASSERT_NE(r, nullptr);
      // Sparkles start transparent, so nothing shows at the centre before their own wait is over.
      EXPECT_EQ(r->color().a, 0);
      EXPECT_EQ(r->sortingOrder(), 10000);
      EXPECT_EQ(r->sortingLayerName(), "WorldUI");
      const float scale = s->transform().localScale().x;
      // The scale argument 1.7 comes out times 0.6, 0.7 or 0.8: 1.02, 1.19 or 1.36.
      const bool known =
          std::fabs(scale - 1.02f) < 1e-4f || std::fabs(scale - 1.19f) < 1e-4f || std::fabs(scale - 1.36f) < 1e-4f;
      EXPECT_TRUE(known) << scale;
    }
    // The slowest sparkle waits 0.2 s and flies at most 1.23 units in 0.41 s;
    // the quickest lands after 0.31 s.
    for (int frame = 1; frame * widget_test::kStep < 0.3f; ++frame) {
      Frames(1);
      for (size_t i = 0; i < alive.size(); ++i)
        if (eng::GameObject* s = alive[i].get()) reach[i] = std::max(reach[i], Length(s->transform().localPosition()));
    }
    // Nothing has landed yet, so the effect and its full set of sparkles must still be there; this
    // also makes it valid to dereference the handle on the next line.
    ASSERT_TRUE(effect.get());
    EXPECT_EQ(Children(Child(*effect, "Bling")).size(), sparkles.size()) << "no sparkle lands before 0.3 s";
    // The longest wait and the longest flight add up to 0.2 + 0.41 = 0.61 s.
    ASSERT_TRUE(app().RunUntil([&] { return !effect.get(); }, 12)) << "the effect must be gone 0.62 s after the burst";
    // The upper bound sits just above the longest flight of 1.23 units; the lower one shows that
    // each sparkle really moved.
    for (const auto& [i, r] : reach) {
      EXPECT_GT(r, 0.2f) << "sparkle " << i << " never left the centre";
      EXPECT_LT(r, 1.24f) << "sparkle " << i;
    }
  }
}

TEST_F(EffectTest, BlingDelayKeepsEverySparkleHiddenUntilItEnds) {
  Effect_Bling* bling = VelmoEffect::Instance()->ShowBling({0, 0}, 1.2f, 1.7f, 0.5f, 1, false);
  eng::Handle<eng::GameObject> effect(&bling->gameObject());
  // Stops 0.05 s short of the 0.5 s delay, when the sparkles exist already but must be transparent
  // and still at the centre.
  Seconds(0.45f);
  for (eng::GameObject* s : Children(Child(*effect, "Bling"))) {
    EXPECT_EQ(s->GetComponent<eng::SpriteRenderer>()->color().a, 0);
    EXPECT_EQ(Length(s->transform().localPosition()), 0);
  }
  // Now about 0.15 s past the delay. Sparkles wait up to 0.2 s more on their own, so some may
  // still be hidden and the test asks for at least one at full alpha.
  Seconds(0.2f);
  int shown = 0;
  for (eng::GameObject* s : Children(Child(*effect, "Bling")))
    shown += s->GetComponent<eng::SpriteRenderer>()->color().a == 1;
  EXPECT_GT(shown, 0);
}

TEST(EffectTwinkleCount, GridCellsTimesCountRoundedUpAndTheStepByWidth) {
  // Worked row: 38 is 50 cells x 0.75 = 37.5, rounded up. An area of size zero still counts as one
  // cell, while a count of 0 or a negative width gives no twinkles. The step changes between
  // widths 2.9 and 3: 2.9 still has the long one, 3 the short one.
  const struct {
    eng::Vec2 size;
    float cntVal;
    int count;
    float step;
  } cases[] = {{{2.5f, 1.5f}, 1, 12, 0.03f}, {{6.5f, 3.2f}, 0.75f, 38, 0.01f},
               {{0, 0}, 1, 1, 0.03f},        {{2.9f, 0.6f}, 0.5f, 3, 0.03f},
               {{3, 3}, 0, 0, 0.01f},        {{-1, 2}, 1, 0, 0.03f}};
  for (const auto& c : cases) {
    EXPECT_EQ(Effect_Twinkle::TwinkleCount(c.size, c.cntVal), c.count) << c.size.x << "x" << c.size.y;
    EXPECT_EQ(Effect_Twinkle::TwinkleStep(c.size), c.step) << c.size.x;
  }
}

TEST_F(EffectTest, TwinklesAppearOneAfterAnotherInsideTheAreaAndTheEffectGoesWithTheLast) {
  Effect_Twinkle* twinkle = VelmoEffect::Instance()->ShowTwinkle({1, -1}, {2.5f, 1.5f}, 1.5f, 0, 1);
  eng::Handle<eng::GameObject> effect(&twinkle->gameObject());
  std::vector<eng::GameObject*> field = Children(Child(*effect, "Twinkle"));
  // The same size and count as the first row of the table above, hence 12.
  ASSERT_EQ(field.size(), 12u);
  for (eng::GameObject* t : field) {
    const eng::Vec3 p = t->transform().localPosition();
    // Half the area's size each way, since positions are relative to the effect's centre.
    EXPECT_LE(std::fabs(p.x), 1.25f);
    EXPECT_LE(std::fabs(p.y), 0.75f);
    const float k = t->transform().localScale().x;
    // A twinkle's scale lies between 0.3 and 0.8 times the scale argument 1.5, so between 0.45 and
    // 1.2.
    EXPECT_GE(k, 0.3f * 1.5f - 1e-5f);
    EXPECT_LE(k, 0.8f * 1.5f + 1e-5f);
    EXPECT_TRUE(t->GetComponent<eng::SpriteRenderer>()->color() == eng::Color::White().WithAlpha(0));
  }
  std::vector<eng::Handle<eng::GameObject>> alive(field.begin(), field.end());
  Frames(1);
  EXPECT_FALSE(alive[0].get()) << "the first twinkle is shown and hidden at once";
  EXPECT_TRUE(alive[1].get());
  // The last (i = 11) takes 1.2 x 0.03 x 11 = 0.396 s.
  Seconds(0.33f);
  // One frame plus 0.33 s is about 0.36 s, still inside the last twinkle's 0.396 s.
  EXPECT_TRUE(alive[11].get());
  EXPECT_FALSE(alive[5].get()) << "the sixth ends after 0.18 s";
  ASSERT_TRUE(app().RunUntil([&] { return !effect.get(); }, 4));
}

TEST_F(EffectTest, TwinkleOnScreenCoversMostOfTheVisibleWorldAroundTheOrigin) {
  // The view is 10 units tall, so its width is 10 x 1280 / 720.
  const eng::Vec2 world = nautilo::CameraController::DeviceCameraSize();
  EXPECT_NEAR(world.x, 17.7778f, 1e-3f);  // 1280 x 720
  Effect_Twinkle* twinkle = VelmoEffect::Instance()->ShowTwinkleOnScreen();
  std::vector<eng::GameObject*> field = Children(Child(twinkle->gameObject(), "Twinkle"));
  EXPECT_EQ(static_cast<int>(field.size()), Effect_Twinkle::TwinkleCount(world * 0.96f, 0.75f));
  // The fixed number guards the formula itself, which the line above only compares with its own
  // result: 350 cells x 0.75 = 262.5, rounded up to 263.
  EXPECT_EQ(field.size(), 263u);
  float maxX = 0;
  for (eng::GameObject* t : field) maxX = std::max(maxX, std::fabs(t->transform().position().x));
  // 0.48 is half of the 0.96 share of the width. The lower bound shows that the field reaches
  // close to the edges and is not bunched in the middle.
  EXPECT_LE(maxX, world.x * 0.48f + 1e-4f);
  EXPECT_GT(maxX, world.x * 0.4f);
}

TEST_F(EffectTest, ClickSplashUnderTheFingerShowsFramesOneToLastThenGoes) {
  nautilo::InputController& input = *nautilo::InputController::Instance();
  std::vector<eng::Handle<eng::GameObject>> splashes;
  // The splash is made inside the press event, at the finger's screen position turned into world
  // units, so the test covers the whole way from a touch to a place in the world.
  input.pressed.Add([&](nautilo::PointerActionInfo& p) {
    const eng::Vec3 w = eng::Camera::main()->ScreenToWorldPoint({p.currentPosition.x, p.currentPosition.y, 0});
    splashes.emplace_back(&VelmoEffect::Instance()->ShowEffect({w.x, w.y})->gameObject());
  });
  app().PressWorld({3, -2});
  Frames(1);
  ASSERT_EQ(splashes.size(), 1u);
  eng::GameObject& splash = *splashes[0];
  // A pixel is 10 / 720, about 0.014 units, so 0.02 leaves room for the trip through screen
  // coordinates and back.
  EXPECT_NEAR(splash.transform().position().x, 3, 0.02f);
  EXPECT_NEAR(splash.transform().position().y, -2, 0.02f);
  auto* click = splash.GetComponent<nautilo::Effect_Click>();
  eng::Transform* child = Child(splash, "eff parent");
  ASSERT_NE(child, nullptr);
  auto* renderer = child->gameObject().GetComponent<eng::SpriteRenderer>();
  EXPECT_EQ(renderer->sortingOrder(), nautilo::Effect_Click::SORTING_ORDER);

  std::vector<size_t> shown;
  // Finds which picture is showing by comparing sprites; 99 stands for none of them. It reads
  // components of the splash, so call it only while the splash is alive.
  auto index = [&] {
    for (size_t i = 0; i < click->effectSprites.size(); ++i)
      if (renderer->sprite() == click->effectSprites[i]) return i;
    return size_t(99);
  };
  shown.push_back(index());
  int frames = 0;
  // The limit of 20 frames keeps a splash that never ends from hanging the test.
  while (splashes[0].get() && frames < 20) {
    Frames(1);
    ++frames;
    // The handle is checked first, because index() would read destroyed components after the last
    // frame. Repeats are dropped, so the list holds changes of picture, not frames.
    if (splashes[0].get() && index() != shown.back()) shown.push_back(index());
  }
  EXPECT_EQ(shown, (std::vector<size_t>{1, 2, 3, 4})) << "frame 0 is never shown";
  // Four frames of at least 0.04 s each; a wait ends on a whole engine frame,
  // so on the 1/30 s clock each picture stays one or two frames.
  EXPECT_GE(frames, 5);
  EXPECT_LE(frames, 8);
  // The finger was down until now, so the splash ended on its own time and not because of the
  // release.
  app().ReleaseWorld({3, -2});
  Frames(1);
}

TEST_F(EffectTest, ATemplateMissingAtCreationIsLookedUpAgainAndNamedWhenStillMissing) {
  // Has to come before Instance(): the effect object looks its templates up when it is created,
  // and the warning below comes from that lookup.
  eng::Templates::Unregister(VelmoEffect::CLICK_PATH);
  VelmoEffect* fx = VelmoEffect::Instance();
  EXPECT_EQ(logs().Count(eng::LogLevel::Warning, "\"Effect_Click\""), 1) << logs().Dump();
  // A try block instead of EXPECT_THROW, because the message must name the missing template as
  // well.
  try {
    fx->ShowEffect({0, 0});
    ADD_FAILURE() << "a missing template must throw";
  } catch (const eng::ResourceError& e) {
    EXPECT_NE(std::string(e.what()).find("Effect_Click"), std::string::npos) << e.what();
  }
  nautilo::content::RegisterEffectTemplates();
  EXPECT_NE(fx->ShowEffect({0, 0}), nullptr) << "registered later, it is found at the next call";
}

TEST(EffectDragInterval, FasterMovesBurstMoreOften) {
  // The values next to the limits fix which side they belong to: 5.9 is still slow, 6 is already
  // in the middle band and 8 in the fast one.
  const struct {
    float pixels, interval;
  } cases[] = {{0, 0.08f}, {5.9f, 0.08f}, {6, 0.04f}, {7.5f, 0.04f}, {8, 0.01f}, {400, 0.01f}};
  for (const auto& c : cases) EXPECT_EQ(nautilo::Effect_Drag::IntervalFor(c.pixels), c.interval) << c.pixels;
}

TEST_F(EffectTest, DragTrailFollowsTheHeldButtonAndGoesThreeSecondsAfterRelease) {
  app().input().set_mousePresent(true);
  eng::GameObject* go = eng::GameObject::Create("trail");
  auto* drag = go->AddComponent<nautilo::Effect_Drag>();
  drag->SetSprite(effect_test::TestSprite());
  eng::Handle<eng::GameObject> effect(go);

  app().input().MouseMove({640, 360});
  app().input().MouseButton(0, true);
  Frames(1);
  EXPECT_EQ(go->transform().childCount(), 0) << "a press alone draws nothing";
  // 100 px a frame to the right: 2 particles a burst, a burst every frame
  // or two (0.01 s pause on a 1/30 s clock).
  for (int i = 1; i <= 6; ++i) {
    app().input().MouseMove({640.0f + 100 * i, 360});
    Frames(1);
  }
  // 100 px a frame is far above the 8 px limit of the fastest band, hence the 0.01 s interval.
  EXPECT_EQ(drag->distanceValue(), 2);
  EXPECT_EQ(drag->interval(), 0.01f);
  const int made = go->transform().childCount();
  // Six moves with a burst at least every second frame make 3 bursts of 2 particles.
  EXPECT_GE(made, 6);
  for (eng::GameObject* p : Children(&go->transform())) {
    // Between the last two pointer spots (plus the punch and shake of a few
    // frames), never at the screen-pixel coordinates themselves.
    EXPECT_GT(p->transform().position().x, -1.0f);
    // 100 px are about 1.39 units, so the sixth move ends at 600 / 72 = 8.33; the rest of the
    // range is room for punch and shake.
    EXPECT_LT(p->transform().position().x, 9.5f);
    EXPECT_LT(std::fabs(p->transform().position().y), 2.0f);
    EXPECT_EQ(p->GetComponent<eng::SpriteRenderer>()->sortingOrder(), 9999);
  }
  Frames(16);  // held still: nothing new, and every particle has shrunk away
  EXPECT_EQ(go->transform().childCount(), 0);

  app().input().MouseButton(0, false);
  Frames(1);
  // The frame before lets the trail see the release. 2.9 s later it must still exist, and 0.2 s
  // more takes it past its 3 s.
  Seconds(2.9f);
  EXPECT_TRUE(effect.get());
  Seconds(0.2f);
  EXPECT_FALSE(effect.get()) << "the trail removes itself 3 s after the release";
}

}  // namespace
