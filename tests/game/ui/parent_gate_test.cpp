// The parental gate through its real template, pressed with real fingers
// through the UI event system: the instruction in both languages, the fill,
// its resets, the palm and two-finger cases, and a paused game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/templates/guards/guard_templates.h"
#include "eng/core/time.h"
#include "eng/scene/world.h"
#include "eng/ui/button.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/slider.h"
#include "eng/ui/text.h"
#include "game/core/game_manager.h"
#include "game/ui/parent_gate.h"
#include "popup_fixture.h"

namespace {

using nautilo::ELanguage;
using nautilo::GameManager;
using nautilo::ParentGate;

// Pins the colour index (0 yellow, 1 red, 2 green) and the number format: whole seconds print
// without decimals, so 3 gives "3" and 2.5 gives "2.5".
TEST(ParentGateText, InstructionInBothLanguages) {
  struct Case {
    ELanguage language;
    int target;
    float seconds;
    const char* text;
  };
  const Case cases[] = {
      {ELanguage::English, 1, 3, "Press the <color=#FF2841>Red</color> Button for\n3 seconds to disable Kids Lock."},
      {ELanguage::English, 0, 2.5f,
       "Press the <color=#FFD300>Yellow</color> Button for\n2.5 seconds to disable Kids Lock."},
      {ELanguage::Korean, 2, 3, "부모님 확인을 위해서\n<color=#6DAF1A>초록색</color> 버튼을 3초간 눌러주세요."},
      {ELanguage::Korean, 1, 5, "부모님 확인을 위해서\n<color=#FF2841>빨간색</color> 버튼을 5초간 눌러주세요."},
  };
  for (const Case& c : cases) EXPECT_EQ(ParentGate::InstructionText(c.language, c.target, c.seconds), c.text);
}

class ParentGateTest : public popup_test::PopupTest {
protected:
  ParentGateTest() {
    nautilo::content::RegisterGuardTemplates();
    gate_ =
        ParentGate::CreateParentGate([this] { events_.push_back("success"); }, [this] { events_.push_back("closed"); });
    Frames(1);
  }
  // Null once the gate has been destroyed, which is how tests see that it closed. The helpers
  // below dereference it unchecked and need a live gate.
  ParentGate* gate() { return gate_.get(); }
  int Target() { return gate_->targetIndex; }
  // Steps on from the target and wraps around: with target 2, n = 1 gives button 0 and n = 2 gives
  // button 1. A multiple of COLOR_COUNT would land on the target itself.
  int Wrong(int n = 1) { return (Target() + n) % ParentGate::COLOR_COUNT; }
  eng::Vec2 At(int button) {
    return popup_test::ScreenCentre(
        static_cast<eng::RectTransform&>(gate_->btns[static_cast<size_t>(button)]->transform()));
  }
  // The finger number keeps touches apart, so several buttons can be held at once; a release must
  // name the finger that pressed.
  void Press(int button, int finger) { app().Press(At(button), finger); }
  void Release(int button, int finger) { app().Release(At(button), finger); }
  float Bar() { return gate_->slider->value(); }
  // Frames to hold the target for the whole PRESS_TIME, with a frame to spare.
  int FullHold() { return static_cast<int>(gate_->PRESS_TIME * 30) + 3; }

  eng::Handle<ParentGate> gate_;
  // Records both callbacks in one list, so their order can be checked as well.
  std::vector<std::string> events_;
};

TEST_F(ParentGateTest, TheLiveGateAsksForItsTargetInTheCurrentLanguage) {
  EXPECT_EQ(gate()->text->text(), ParentGate::InstructionText(GameManager::Language, Target(), gate()->PRESS_TIME));
  // The bar runs from 0 to 1, so the speed is the share filled per second: a PRESS_TIME of 3 s
  // gives one third.
  EXPECT_FLOAT_EQ(gate()->CHARGE_SPEED(), 1.0f / gate()->PRESS_TIME);
  EXPECT_EQ(Bar(), 0.0f);
}

TEST_F(ParentGateTest, HoldingTheTargetFillsTheBarThenSucceedsBeforeClosing) {
  Press(Target(), 0);
  // Half the hold in frames. With a PRESS_TIME of 3 s that is 45 frames, and one frame adds about
  // 0.011, so the tolerance of 0.02 allows for an offset of one frame.
  Frames(static_cast<int>(gate()->PRESS_TIME * 30 / 2));
  EXPECT_NEAR(Bar(), 0.5f, 0.02f);
  EXPECT_NEAR(gate()->btns[static_cast<size_t>(Target())]->transform().localScale().x, ParentGate::PRESSED_SCALE,
              1e-4f);
  EXPECT_TRUE(events_.empty());
  // The rest of the hold with a margin: for 3 s, 93 / 2 + 2 = 48 frames after the first 45, which
  // makes 93 where 90 are needed.
  Frames(FullHold() / 2 + 2);
  EXPECT_EQ(events_, (std::vector<std::string>{"success", "closed"}));
  EXPECT_EQ(gate(), nullptr) << "a gate is used once";
}

TEST_F(ParentGateTest, ReleasingEarlyResetsTheBarAndANewHoldStartsFromNothing) {
  Press(Target(), 0);
  // For 3 s this is 85 of 90 frames, about 0.94: above the 0.85 checked next, yet short of
  // success.
  Frames(FullHold() - 8);  // just before full
  EXPECT_GT(Bar(), 0.85f);
  Release(Target(), 0);
  Frames(1);
  EXPECT_EQ(Bar(), 0.0f);
  EXPECT_FALSE(gate()->IsFilling());
  // An idle second shows that the fill does not pick up again by itself after the reset.
  Frames(30);
  EXPECT_EQ(Bar(), 0.0f);
  Press(Target(), 0);
  Frames(static_cast<int>(gate()->PRESS_TIME * 30 / 2));
  // Any remainder of the first hold would show here as more than one half.
  EXPECT_NEAR(Bar(), 0.5f, 0.02f);
  EXPECT_TRUE(events_.empty());
}

TEST_F(ParentGateTest, WrongColoursNeverOpenIt) {
  // Each sequence runs on a fresh bar for longer than the hold; none may pass.
  struct Step {
    bool press;
    int button;  // 0 = the target, 1 and 2 = the other colours
    int finger;
  };
  struct Case {
    const char* name;
    bool sameFrame;  // every step lands in one frame (a palm), else one a frame
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"a wrong colour held alone", false, {{true, 1, 0}}},
      {"a palm on all three at once", true, {{true, 0, 0}, {true, 1, 1}, {true, 2, 2}}},
      {"a palm, the target last", true, {{true, 1, 0}, {true, 2, 1}, {true, 0, 2}}},
      {"the target, then a palm", false, {{true, 0, 0}, {true, 1, 1}, {true, 2, 2}}},
      {"a wrong colour first, then the target", false, {{true, 2, 0}, {true, 0, 1}}},
      {"a wrong colour released, the target still held", false, {{true, 0, 0}, {true, 1, 1}, {false, 1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Step& s : c.steps) {
      // The target is looked up at run time, so the steps name roles instead of fixed colours and
      // hold for whichever target the gate has picked.
      const int button = s.button == 0 ? Target() : Wrong(s.button);
      s.press ? Press(button, s.finger) : Release(button, s.finger);
      if (!c.sameFrame) Frames(1);
    }
    // For a palm, this is the first frame after all the presses, so the gate meets them together.
    Frames(1);
    Frames(FullHold());
    // All cases share one gate. Had a sequence passed, the gate would be gone and the lines below
    // would dereference null.
    ASSERT_NE(gate(), nullptr);
    EXPECT_EQ(Bar(), 0.0f);
    EXPECT_FALSE(gate()->IsFilling());
    EXPECT_TRUE(events_.empty());
    // Lifts the fingers of this case, so that none is still down when the next one begins.
    for (const Step& s : c.steps)
      if (s.press) app().Release(At(s.button == 0 ? Target() : Wrong(s.button)), s.finger);
    Frames(1);
    // No button may keep its pressed scale after the fingers are gone.
    for (int i = 0; i < ParentGate::COLOR_COUNT; ++i)
      EXPECT_FLOAT_EQ(gate()->btns[static_cast<size_t>(i)]->transform().localScale().x, 1.0f) << i;
  }
}

TEST_F(ParentGateTest, AWrongPressWhileFillingResetsAndStopsTheFill) {
  Press(Target(), 0);
  // 40 frames are about 1.33 s, which fills roughly 0.44 of the bar at a PRESS_TIME of 3 s.
  Frames(40);
  EXPECT_GT(Bar(), 0.3f);
  Press(Wrong(), 1);
  Frames(1);
  EXPECT_EQ(Bar(), 0.0f);
  EXPECT_FALSE(gate()->IsFilling());
  Frames(FullHold());
  EXPECT_EQ(Bar(), 0.0f) << "the target is still held, but the fill stays stopped";
  EXPECT_TRUE(events_.empty());
}

TEST_F(ParentGateTest, ASecondFingerOnTheTargetAddsNothing) {
  Press(Target(), 0);
  Frames(1);
  Press(Target(), 1);
  // One frame of the hold has already passed since the first press, hence the -1. Two fills
  // running side by side would bring the bar close to 1 here.
  Frames(static_cast<int>(gate()->PRESS_TIME * 30 / 2) - 1);
  EXPECT_NEAR(Bar(), 0.5f, 0.02f) << "one fill at one speed, not two";
  // Finger 0 is still on the target. Lifting either finger ends the hold, and the one that remains
  // does not carry it on.
  Release(Target(), 1);
  Frames(1);
  EXPECT_EQ(Bar(), 0.0f);
  EXPECT_FALSE(gate()->IsFilling()) << "the release stops the single fill";
  Frames(FullHold());
  EXPECT_TRUE(events_.empty());
}

TEST_F(ParentGateTest, FrozenAtTimeScaleZeroAndNeverOpenedPaused) {
  Press(Target(), 0);
  Frames(30);
  const float held = Bar();
  EXPECT_GT(held, 0.2f);
  eng::Time::setTimeScale(0);
  // Long enough to complete the hold if the fill ran on real time; the bar must keep exactly the
  // value it had.
  Frames(FullHold());
  EXPECT_FLOAT_EQ(Bar(), held);
  EXPECT_TRUE(events_.empty());
  // Back to normal speed first, so the refusal below comes from GameManager::Pause() alone.
  eng::Time::setTimeScale(1);

  GameManager::Pause();
  logs().Clear();
  // A paused game gets null instead of a gate, along with one warning, so callers have to check
  // the result.
  EXPECT_EQ(ParentGate::CreateParentGate(nullptr, nullptr), nullptr);
  EXPECT_EQ(logs().Count(eng::LogLevel::Warning, "paused"), 1) << logs().Dump();
  GameManager::Resume();
}

TEST_F(ParentGateTest, TheBarTakesNoFingerAndTheCloseButtonOnlyCloses) {
  const auto& bar = static_cast<const eng::RectTransform&>(gate()->slider->transform());
  // Drags along the bar from 200 left of its centre to 300 right of it. A slider that accepted
  // input would end up above 0, which would let a finger fill it without the hold.
  app().Drag(popup_test::ScreenCentre(bar) - eng::Vec2{200, 0}, popup_test::ScreenCentre(bar) + eng::Vec2{300, 0});
  EXPECT_EQ(Bar(), 0.0f);
  TapOn(static_cast<const eng::RectTransform&>(gate()->closeBtn->transform()));
  // "closed" without "success": closing by hand reports only the closing, while a completed hold
  // reports both.
  EXPECT_EQ(events_, std::vector<std::string>{"closed"});
  EXPECT_EQ(gate(), nullptr);
}

}  // namespace
