/*
 * Runs the game's small on-screen pieces in the headless app: score and clock labels, the right
 * and wrong signs, shaking, a button that swells, moves that fit one box into another, and the
 * opening animation. A case builds its objects by hand, sets their public fields, runs a number of
 * 1/30 s frames and reads text, colour, scale or position back. Frame counts stand for time
 * throughout, so 30 frames are one second. Larger groups share a fixture that builds the scene and
 * records the events it raises, and the log is read where missing sounds must be reported.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "eng/core/time.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"
#include "eng/scene/templates.h"
#include "eng/tween/tweens.h"
#include "eng/ui/canvas.h"
#include "eng/ui/event_system.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/text.h"
#include "game/audio/audio_clip_activator.h"
#include "game/audio/audio_controller.h"
#include "game/core/visual_bounds.h"
#include "game/presentation/auto_scale_button.h"
#include "game/presentation/ready_and_go_ani.h"
#include "game/presentation/score_text_ui.h"
#include "game/presentation/shake.h"
#include "game/presentation/sign.h"
#include "game/presentation/timer.h"
#include "game/presentation/timer_ui.h"
#include "game/presentation/visual_bounds_extentions.h"
#include "widget_fixture.h"

namespace {

using widget_test::WidgetTest;

eng::RectTransform* MakeUi(const std::string& name, eng::Transform* parent = nullptr) {
  auto* go = eng::GameObject::Create(name, parent, std::make_unique<eng::RectTransform>());
  // The cast holds because the object was created with the RectTransform handed in above as its
  // transform.
  return static_cast<eng::RectTransform*>(&go->transform());
}

// --- labels ---------------------------------------------------------------

TEST_F(WidgetTest, ScoreTextShowsItsPrefixAndTheFormattedScore) {
  eng::RectTransform* rt = MakeUi("score");
  auto* label = rt->gameObject().AddComponent<eng::Text>();
  auto* score = rt->gameObject().AddComponent<nautilo::ScoreTextUI>();
  score->scoreText = label;
  score->prefixFormat = "Score ";
  score->format = "00";
  Frames(1);  // the first frame draws the settings as built
  EXPECT_EQ(label->text(), "Score 00");
  // From here on no frame runs between a call and its check, so both setters have to redraw the
  // label themselves. SetFormat also keeps the score of 7.
  score->SetScore(7);
  EXPECT_EQ(label->text(), "Score 07");
  score->SetFormat("000", "점수 ");
  EXPECT_EQ(label->text(), "점수 007");
}

// The label cuts the fraction off, while Timer rounds to the nearest second: at 2.9 s it shows
// 00:02 although the rounded second is 3. A small negative rest shows as 00:00 and not with a
// minus.
TEST(TimerUiFormat, MinutesAndWholeSecondsCutOff) {
  const struct {
    float seconds;
    const char* shown;
  } cases[] = {{0, "00:00"},     {2.9f, "00:02"}, {59.99f, "00:59"}, {60, "01:00"},
               {61.5f, "01:01"}, {600, "10:00"},  {-0.2f, "00:00"}};
  for (const auto& c : cases) EXPECT_EQ(nautilo::TimerUI::FormatTime(c.seconds), c.shown) << c.seconds;
}

TEST_F(WidgetTest, TimerUiFollowsItsTimerEachFrame) {
  auto* timer = eng::GameObject::Create("timer")->AddComponent<nautilo::Timer>();
  timer->MaxTime = 61;
  eng::RectTransform* rt = MakeUi("clock");
  auto* label = rt->gameObject().AddComponent<eng::Text>();
  auto* ui = rt->gameObject().AddComponent<nautilo::TimerUI>();
  ui->timerText = label;
  Frames(2);
  EXPECT_EQ(label->text(), "");  // no timer yet
  ui->SetTimer(timer);
  timer->StartTimer();
  // After one frame the clock must already show the time the timer has used up in that same frame;
  // a label one frame behind would still read 01:01.
  Frames(1);
  EXPECT_EQ(label->text(), "01:00");  // 60.97 s left
  // Another second brings 60.97 down to about 59.97, which also crosses the minute.
  Frames(30);
  EXPECT_EQ(label->text(), "00:59");
}

// --- Sign -------------------------------------------------------------------

class SignTest : public WidgetTest {
protected:
  static float Alpha(nautilo::Sign* s) { return s->GetComponent<eng::SpriteRenderer>()->color().a; }
};

// Both signs are copied from one cached template whose fields are rewritten for each call. The
// first must therefore keep Correct after the second call has written Wrong, and must still pick
// its own sprite when the frame runs.
TEST_F(SignTest, TwoSignsInARowShowTheMarkEachWasMadeFor) {
  nautilo::Sign* right = nautilo::Sign::CreateSignObject(nautilo::SIGN_TYPE::Correct, false, false);
  nautilo::Sign* wrong = nautilo::Sign::CreateSignObject(nautilo::SIGN_TYPE::Wrong, false, false);
  ASSERT_NE(right, nullptr);
  ASSERT_NE(wrong, nullptr);
  EXPECT_EQ(right->type, nautilo::SIGN_TYPE::Correct);
  EXPECT_EQ(wrong->type, nautilo::SIGN_TYPE::Wrong);
  Frames(1);
  auto* rightRenderer = right->GetComponent<eng::SpriteRenderer>();
  auto* wrongRenderer = wrong->GetComponent<eng::SpriteRenderer>();
  EXPECT_EQ(rightRenderer->sprite(), right->correct);
  EXPECT_EQ(wrongRenderer->sprite(), wrong->wrong);
  // Without the art both sprites would be null, and the two comparisons above would pass on null
  // alone, so the case stops here with a hint.
  ASSERT_TRUE(right->correct && wrong->wrong) << "sign art not baked: build the nautilo_assets target";
  EXPECT_NE(rightRenderer->sprite(), wrongRenderer->sprite());
  // The switches were written into the cached template for the copy.
  auto prototype = eng::Resources::Load<eng::Template>(nautilo::Sign::TEMPLATE_PATH)->GetComponent<nautilo::Sign>();
  EXPECT_EQ(prototype->type, nautilo::SIGN_TYPE::Wrong);
  EXPECT_FALSE(prototype->playClip);
}

TEST_F(SignTest, FadesInStaysFadesOutAndIsGoneAfterFourTenthsOfASecond) {
  // The sign destroys itself. A handle turns empty when that happens, while a raw pointer would
  // dangle in the loop below.
  eng::Handle<nautilo::Sign> sign = nautilo::Sign::CreateSignObject(nautilo::SIGN_TYPE::Correct, false, false);
  Frames(1);
  EXPECT_FLOAT_EQ(Alpha(sign.get()), 0.0f);
  float peak = 0;
  // Starts at 1 for the frame already run above.
  int frames = 1;
  // Alpha is sampled before each frame, while the sign is known to exist; the limit of 60 stops
  // the loop if it never goes away.
  while (sign && frames < 60) {
    peak = std::max(peak, Alpha(sign.get()));
    Frames(1);
    ++frames;
  }
  EXPECT_FALSE(sign);
  EXPECT_FLOAT_EQ(peak, 1.0f);
  // 0.4 s = 12 frames after the first one, plus the end-of-frame flush.
  EXPECT_GE(frames, 12);
  EXPECT_LE(frames, 14);
}

TEST_F(SignTest, VibratesSidewaysOnlyWhenAskedTo) {
  for (bool vibrate : {false, true}) {
    nautilo::Sign* sign = nautilo::Sign::CreateSignObject(nautilo::SIGN_TYPE::Wrong, false, vibrate);
    // Moved before its first frame, so the sideways motion is measured from x = 3.
    sign->transform().set_position({3, 1, 0});
    eng::Handle<nautilo::Sign> h(sign);
    float minX = 3, maxX = 3;
    // Eight frames are about 0.27 s, inside the sign's 0.4 s life; the handle is tested again
    // after each frame because it can empty there.
    for (int i = 0; i < 8 && h; ++i) {
      Frames(1);
      if (!h) break;
      minX = std::min(minX, h->transform().position().x);
      maxX = std::max(maxX, h->transform().position().x);
      EXPECT_FLOAT_EQ(h->transform().position().y, 1.0f);
    }
    if (vibrate) {
      // The swing goes to the left only: x stays between 2.9 and 3, with a small tolerance, and
      // has to leave 3 by more than 0.01.
      EXPECT_LT(minX, 3.0f - 0.01f);
      EXPECT_GE(minX, 3.0f - 0.1f - 1e-4f);
      EXPECT_LE(maxX, 3.0f + 1e-4f);
    } else {
      EXPECT_FLOAT_EQ(minX, 3.0f);
      EXPECT_FLOAT_EQ(maxX, 3.0f);
    }
    // Lets this sign finish and disappear before the next round makes another.
    Frames(20);
  }
}

// --- Shake ------------------------------------------------------------------

TEST_F(WidgetTest, ShakeJittersWithinItsAmountAndSettlesOnTheOrigin) {
  auto* go = eng::GameObject::Create("rock");
  go->transform().set_position({2, -1, 5});
  nautilo::Shake& shake = nautilo::ShakeExtension::Shake(go->transform(), 0.5f, 0.3f);
  EXPECT_FLOAT_EQ(shake.shakeAmount, 0.3f);
  bool moved = false;
  // 0.5 s are 15 frames, so 14 of them stay within the shake.
  for (int i = 0; i < 14; ++i) {
    Frames(1);
    const eng::Vec3 p = go->transform().position();
    // The amount is a radius in x and y around the origin; z must not move at all.
    EXPECT_LE(eng::Vec2::Distance(p.xy(), {2, -1}), 0.3f + 1e-5f);
    EXPECT_FLOAT_EQ(p.z, 5.0f);
    // Collected over all frames, since a single random offset may be too small to show.
    moved = moved || p.xy() != eng::Vec2{2, -1};
  }
  EXPECT_TRUE(moved);
  // Runs well past the 15th frame, after which the object must be exactly on its origin, not
  // merely near it.
  Frames(10);
  EXPECT_EQ(go->transform().position(), eng::Vec3(2, -1, 5));
  EXPECT_FLOAT_EQ(shake.shakeTime(), 0.0f);
  // Held at the origin while it is not shaking.
  go->transform().set_position({9, 9, 5});
  // The position set from outside is overwritten by the next frame. Code that wants to move a
  // shaking object has to move the origin too, as ShakeObjAtCurrentPosition does in the next case.
  Frames(1);
  EXPECT_EQ(go->transform().position(), eng::Vec3(2, -1, 5));
  // The extension reuses the component and keeps its amount.
  EXPECT_EQ(&nautilo::ShakeExtension::Shake(go->transform(), 0.1f), &shake);
  EXPECT_EQ(go->GetComponents<nautilo::Shake>().size(), 1u);
  EXPECT_FLOAT_EQ(shake.shakeAmount, 0.3f);
}

TEST_F(WidgetTest, ShakeAtTheCurrentPositionMovesTheOriginAndPauseFreezesIt) {
  auto* go = eng::GameObject::Create("crab");
  auto* shake = go->AddComponent<nautilo::Shake>();
  go->transform().set_position({4, 0, 0});
  // The component was added while the object stood elsewhere, so the origin has to be taken anew
  // from (4, 0, 0).
  shake->ShakeObjAtCurrentPosition(1);
  EXPECT_EQ(shake->origin(), eng::Vec3(4, 0, 0));
  Frames(3);
  eng::Time::setTimeScale(0);
  // Most likely off the origin, in the middle of the shake; a pause must keep this spot and not
  // snap back.
  const eng::Vec3 frozen = go->transform().position();
  Frames(5);
  EXPECT_EQ(go->transform().position(), frozen);
  // Three frames used 0.1 of the 1 s, and the five paused ones used nothing.
  EXPECT_NEAR(shake->shakeTime(), 0.9f, 1e-4f);
}

// --- ButtonState / AutoScaleButton -----------------------------------------

class ButtonTest : public WidgetTest {
protected:
  ButtonTest() {
    eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
    eng::RectTransform* canvasRect = MakeUi("Canvas");
    canvasRect->gameObject().AddComponent<eng::Canvas>();  // overlay, canvas units = screen pixels
    button = MakeUi("Button", canvasRect);
    // The box spans 540 to 740 across and 260 to 460 up, so the point named inside is its centre
    // and outside lies beyond it on both axes.
    button->SetAnchoredBox({0, 0}, {540, 260}, {200, 200});  // pivot at its lower left
    button->gameObject().AddComponent<eng::Image>();
    scaler = button->gameObject().AddComponent<nautilo::AutoScaleButton>();
    // Keeps only the new state of each change; the old one is ignored.
    scaler->onStateChanged.Add([this](auto, auto now) { states.push_back(now); });
    Frames(1);
  }
  eng::RectTransform* button = nullptr;
  nautilo::AutoScaleButton* scaler = nullptr;
  std::vector<nautilo::ButtonState::EButtonState> states;
  const eng::Vec2 inside{640, 360}, outside{1100, 600};
};

TEST_F(ButtonTest, SwellsWhileHeldShrinksWhenDraggedOffAndSwellsAgainWhenBack) {
  using S = nautilo::ButtonState::EButtonState;
  app().Press(inside);
  // Six frames are 0.2 s, enough for the scale to reach its goal and rest there.
  Frames(6);
  EXPECT_EQ(scaler->state, S::PressedWithHover);
  EXPECT_NEAR(button->localScale().x, 1.2f, 1e-4f);
  app().Move(outside);
  Frames(6);
  EXPECT_EQ(scaler->state, S::Normal);
  // The press outlives the hover. That is why moving back swells the button again without a second
  // press.
  EXPECT_TRUE(scaler->isPressed());
  EXPECT_NEAR(button->localScale().x, 1.0f, 1e-4f);
  app().Move(inside);
  Frames(6);
  EXPECT_EQ(scaler->state, S::PressedWithHover);
  EXPECT_NEAR(button->localScale().y, 1.2f, 1e-4f);
  app().Release(inside);
  Frames(6);
  EXPECT_EQ(scaler->state, S::Normal);
  EXPECT_NEAR(button->localScale().x, 1.0f, 1e-4f);
  // One entry per change: the many frames spent in a state add nothing to the list.
  EXPECT_EQ(states, (std::vector<S>{S::PressedWithHover, S::Normal, S::PressedWithHover, S::Normal}));
}

TEST_F(ButtonTest, AQuickChangeReplacesTheRunningScaleTween) {
  app().Press(inside);
  Frames(2);  // half-way to 1.2
  app().Move(outside);
  Frames(1);
  // One frame after the turn the scale is still between both ends, so the shrink begins at the
  // current size and does not jump to 1.2 or 1.
  const float turning = button->localScale().x;
  EXPECT_GT(turning, 1.0f);
  EXPECT_LT(turning, 1.2f);
  // Long enough for the first tween to have pulled the button back to 1.2 had it kept running
  // beside the new one.
  Frames(5);
  EXPECT_NEAR(button->localScale().x, 1.0f, 1e-4f);  // the swell did not come back
}

// --- VisualBounds moves -----------------------------------------------------

TEST_F(WidgetTest, MoveToFitsTheBoundsIntoTheDestinationAndLandsOnItsCentre) {
  auto* piece = eng::GameObject::Create("piece");
  piece->transform().set_position({-3, 2, 0});
  auto* bounds = piece->AddComponent<nautilo::VisualBounds>();
  // With the pivot at x = -3, the offset puts the centre at -2.5. What has to land on the slot is
  // this centre and not the pivot, which ends at x = 3.5 after the first move.
  bounds->offset = {0.5f, 0};  // 2 x 1, centre (0.5, 0) off the pivot
  bounds->scale = {2, 1};
  auto* slot = eng::GameObject::Create("slot");
  slot->transform().set_position({4, -1, 0});
  auto* target = slot->AddComponent<nautilo::VisualBounds>();
  target->scale = {2, 1.5f};  // the width limits, k = 1

  using X = nautilo::VisualBoundsExtentions;
  EXPECT_EQ(bounds->Center(), eng::Vec2(-2.5f, 2));
  X::MoveTo(*bounds, *target, 0.5f, eng::Ease::OutQuad);
  // 20 frames are about 0.67 s, past the end of the 0.5 s move.
  Frames(20);
  EXPECT_NEAR(bounds->Center().x, target->Center().x, 1e-4f);
  EXPECT_NEAR(bounds->Center().y, target->Center().y, 1e-4f);
  EXPECT_NEAR(piece->transform().localScale().x, 1.0f, 1e-5f);

  // One factor serves both axes, the smaller of 1 / 2 and 0.5 / 1, which are equal here, so the
  // piece shrinks without being stretched.
  target->scale = {1, 0.5f};  // half the size: k = 0.5
  X::MoveTo(*bounds, *target, 0.5f, eng::Ease::Linear);
  Frames(20);
  EXPECT_NEAR(piece->transform().localScale().x, 0.5f, 1e-5f);
  EXPECT_NEAR(piece->transform().localScale().y, 0.5f, 1e-5f);
  // The declared width of 2 times the new local scale of 0.5 gives 1, the width of the slot.
  EXPECT_NEAR(bounds->WorldScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(bounds->Center().x, target->Center().x, 1e-4f);
  EXPECT_NEAR(bounds->Center().y, target->Center().y, 1e-4f);

  // With a bare point as destination there is no box to fit, but it is still the centre that lands
  // on it.
  X::MoveTo(*bounds, eng::Vec2{0, 0}, 0.2f);
  Frames(10);
  EXPECT_NEAR(bounds->Center().x, 0.0f, 1e-4f);
  EXPECT_NEAR(bounds->Center().y, 0.0f, 1e-4f);

  // A width of zero leaves no ratio to scale by, so the move is refused with an exception.
  bounds->scale = {0, 1};
  EXPECT_THROW(X::MoveTo(*bounds, *target, 0.5f, eng::Ease::Linear), eng::ArgumentError);
}

// --- ReadyAndGoAni ----------------------------------------------------------

class ReadyGoTest : public WidgetTest {
protected:
  void Build() {
    eng::RectTransform* canvasRect = MakeUi("Canvas");
    canvasRect->gameObject().AddComponent<eng::Canvas>();
    ready = MakeUi("Ready", canvasRect)->gameObject().AddComponent<eng::Image>();
    go = MakeUi("Go", canvasRect)->gameObject().AddComponent<eng::Image>();
    ani = canvasRect->gameObject().AddComponent<nautilo::ReadyAndGoAni>();
    ani->ReadyImage = ready;
    ani->GoImage = go;
    // Connected before any frame runs, so an end cannot be missed. The frame number is stored to
    // measure the length of the whole opening.
    ani->EndCallback.Add([this] {
      ++ends;
      endFrame = eng::Time::frameCount();
    });
    // Build runs between two frames, so the animation first runs in the following one.
    startFrame = eng::Time::frameCount() + 1;
  }
  void AddAudio(const std::vector<std::string>& keys) {
    auto* root = eng::GameObject::Create("AudioController");
    root->AddComponent<nautilo::AudioController>();
    // Each sound is a child of the controller's object and is known by its key; a key left out of
    // the list is a missing sound.
    for (const std::string& key : keys)
      eng::GameObject::Create(key, &root->transform())->AddComponent<nautilo::AudioClipActivator>()->activatorKey = key;
  }
  eng::Image* ready = nullptr;
  eng::Image* go = nullptr;
  nautilo::ReadyAndGoAni* ani = nullptr;
  int ends = 0, endFrame = -1, startFrame = 0;
};

TEST_F(ReadyGoTest, ReadyForTwoSecondsThenGoForOneThenTheGameStarts) {
  AddAudio({"crab_readygo1", "crab_readygo2", "start"});
  Build();
  Frames(1);
  EXPECT_TRUE(ready->gameObject().activeSelf());
  EXPECT_FALSE(go->gameObject().activeSelf());
  // With the first frame as time zero, these 60 bring the animation to exactly 2 s, where Ready
  // gives way to Go.
  Frames(60);  // 2 s after the first frame
  EXPECT_FALSE(ready->gameObject().activeSelf());
  EXPECT_TRUE(go->gameObject().activeSelf());
  // A scale below 1 shows that Go has begun to grow and is not simply switched on at full size.
  EXPECT_LT(go->transform().localScale().x, 1.0f);  // popping in
  EXPECT_EQ(ends, 0);
  Frames(30);
  EXPECT_FALSE(go->gameObject().activeSelf());
  EXPECT_EQ(ends, 1);
  // 60 frames of Ready and 30 of Go make the 3 s of the opening.
  EXPECT_EQ(endFrame - startFrame, 90);
  // One more second shows that the callback does not come twice.
  Frames(30);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

TEST_F(ReadyGoTest, MissingSoundsAreLoggedAndTheGameStillStarts) {
  AddAudio({"crab_readygo1"});  // "crab_readygo2" and "start" are missing
  Build();
  // Ten frames more than the opening needs, so a missing sound may neither stop nor delay it
  // noticeably.
  Frames(100);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(logs().Count(eng::LogLevel::Error, "crab_readygo2"), 1) << logs().Dump();
  // The key is searched with its quotes, so that a message merely containing the word start is not
  // counted.
  EXPECT_EQ(logs().Count(eng::LogLevel::Error, "\"start\""), 1) << logs().Dump();
}

TEST_F(ReadyGoTest, ASceneWithoutAudioControllerStillRunsTheOpening) {
  Build();
  Frames(100);
  EXPECT_EQ(ends, 1);
  // One error for each of the three sounds the opening asks for.
  EXPECT_EQ(logs().Count(eng::LogLevel::Error, "no AudioController"), 3) << logs().Dump();
}

}  // namespace
