// InputController: thresholds and event order for touches and the mouse,
// pinch, flick smoothing, the wheel, the record kinds, and touches that end
// while the controller does not run (fades, pause).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/core/error.h"
#include "game/core/game_manager.h"
#include "game/input/pointer_extension_method.h"
#include "input_fixture.h"

namespace input_test {
namespace {

using Events = std::vector<std::string>;

// One row of a table-driven test. The expected list is the whole event log in order, so an extra
// event fails a case just as a missing one does. An entry is the event's name plus its pointer: t
// and the touch id, m and the mouse button id, or the cursor.
struct ScriptCase {
  const char* name;
  const char* script;
  Events expected;
};

class TouchTest : public InputTest {
protected:
  // Bound while the fixture is being constructed, so the base class must already have set up the
  // controller by then; Instance() is dereferenced without a check. The recorder below takes this
  // reference, so the two members must stay in this order.
  InputController& input = *InputController::Instance();
  Recorder rec{input, frame};
};

TEST_F(TouchTest, ThresholdsAndEventOrder) {
  // Frames last 1/30 s, so a release 8 frames after the press comes at about 0.27 s, past the 0.2
  // s tap limit. Movement adds up over frames: 3 + 1 = 4 px stays a tap, 3 + 2 = 5 px starts a
  // drag in frame 3. Frame 5 of that script stands still and gives no dragged event; a held mouse
  // button behaves differently.
  const ScriptCase cases[] = {
      {"a quick still touch taps",
       "frame 1 press 100 100\nframe 2 release 100 100",
       {"pressed t0", "tapped t0", "released t0"}},
      {"a release after 0.2 s is no tap",
       "frame 1 press 100 100\nframe 9 release 100 100",
       {"pressed t0", "released t0"}},
      {"4 px in all is no drag",
       "frame 1 press 100 100\nframe 2 move 103 100\nframe 3 release 104 100",
       {"pressed t0", "tapped t0", "released t0"}},
      {"5 px is a drag in the frame it is reached",
       "frame 1 press 100 100\nframe 2 move 103 100\nframe 3 move 105 100\nframe 4 move 107 100\n"
       "frame 6 release 107 100",
       {"pressed t0", "startedDrag t0", "dragged t0", "dragged t0", "released t0"}},
      {"a still finger holds once, then drags",
       "frame 1 press 100 100\nframe 40 move 106 100\nframe 41 release 106 100",
       {"pressed t0", "startedHold t0", "startedDrag t0", "dragged t0", "released t0"}},
      {"a cancelled touch ends like a release",
       "frame 1 press 100 100\nframe 2 cancel",
       {"pressed t0", "tapped t0", "released t0"}},
      {"fingers are told apart",
       "frame 1 press 100 100\nframe 2 press 300 300 finger 1\nframe 3 release 100 100\n"
       "frame 12 release 300 300 finger 1",
       {"pressed t0", "pressed t1", "tapped t0", "released t0", "released t1"}},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.name);
    rec.events.clear();
    Play(c.script);
    EXPECT_EQ(rec.events, c.expected);
    // The cases share one controller, so a touch left over from one script would leak into the
    // next.
    EXPECT_EQ(input.activeTouchCount(), 0);
  }
}

TEST_F(TouchTest, HoldComesAfterHoldTimeAndADragClearsIt) {
  // Keeps the record alive past the release, so its final flags can be read once the script has
  // ended.
  std::shared_ptr<PointerActionInfo> last;
  input.released.Add([&](PointerActionInfo& p) { last = p.shared(); });
  Play("frame 1 press 100 100\nframe 40 move 106 100\nframe 41 release 106 100");
  // 0.8 s at 1/30 s a frame: the 24th or 25th frame after the press.
  const int hold = rec.FrameOf("startedHold t0") - rec.FrameOf("pressed t0");
  EXPECT_GE(hold, 24);
  EXPECT_LE(hold, 25);
  ASSERT_TRUE(last);
  // The drag in frame 40 ends the hold, but wasHold still remembers it at release time.
  EXPECT_FALSE(last->isHold);
  EXPECT_TRUE(last->wasHold);
  EXPECT_TRUE(last->isDrag);
  EXPECT_EQ(last->startPosition, eng::Vec2(100, 100));
  EXPECT_FLOAT_EQ(last->totalMovement, 6);
}

TEST_F(TouchTest, APinchNeedsTwoTouchesAndADragAmongTheFirstTwo) {
  Play(
      "frame 1 press 100 100\nframe 1 press 300 100 finger 1\nframe 5 release 100 100\n"
      "frame 5 release 300 100 finger 1");
  EXPECT_EQ(rec.FrameOf("pinched t0 t1"), -1) << "two still fingers do not pinch";

  // Both lists have to be emptied together, because the loop below uses an event's index to look
  // up its frame.
  rec.events.clear();
  rec.frames.clear();
  // The 10 px move in frame 3 makes finger 1 a drag, and that one drag is enough although finger 0
  // never moves. Frame 7 lifts finger 0, leaving a single touch, so frame 6 is the last to pinch.
  Play(
      "frame 1 press 100 100\nframe 1 press 300 100 finger 1\nframe 3 move 310 100 finger 1\n"
      "frame 7 release 100 100");
  // From the drag frame on, every frame (still ones too) while two touches are left.
  std::vector<int> pinchFrames;
  for (size_t i = 0; i < rec.events.size(); ++i)
    if (rec.events[i] == "pinched t0 t1") pinchFrames.push_back(rec.frames[i]);
  EXPECT_EQ(pinchFrames, (std::vector<int>{3, 4, 5, 6}));
  // The script leaves finger 1 down at its last position; this lifts it and gives the controller a
  // frame to notice.
  app().Release({310, 100}, 1);
  Frames(1);
}

TEST_F(TouchTest, FlickVelocityIsSmoothedAfterEachDragAndDropsOnSlowOrStillFrames) {
  std::vector<float> seenByDragged;
  float atRelease = -1;
  input.dragged.Add([&](PointerActionInfo& p) { seenByDragged.push_back(p.flickVelocity.x); });
  input.released.Add([&](PointerActionInfo& p) { atRelease = p.flickVelocity.x; });
  // Handlers run before the velocity is updated, so a drag sees the value of the frame before.
  // Frame 2 sees 0 and leaves 8, frame 3 sees 8 and leaves 9.6, frame 4 sees 9.6 and resets to 0,
  // frame 5 sees 0 and leaves 8, and the still frame 6 clears that before the release.
  Play(
      "frame 1 press 100 100\nframe 2 move 110 100\nframe 3 move 120 100\nframe 4 move 121 100\n"
      "frame 5 move 131 100\nframe 7 release 131 100");
  // 10 px frames: 0.8 * 10 = 8, then 0.2 * 8 + 8 = 9.6; 1 px (below 2) resets.
  ASSERT_EQ(seenByDragged.size(), 4u);
  EXPECT_FLOAT_EQ(seenByDragged[0], 0);
  EXPECT_FLOAT_EQ(seenByDragged[1], 8);
  EXPECT_NEAR(seenByDragged[2], 9.6f, 1e-5f);
  EXPECT_FLOAT_EQ(seenByDragged[3], 0);
  EXPECT_FLOAT_EQ(atRelease, 0) << "frame 6 stood still";

  Play("frame 1 press 100 100\nframe 2 move 110 100\nframe 3 release 110 100");
  EXPECT_FLOAT_EQ(atRelease, 8) << "a release sees the last drag frame's value";
}

TEST_F(TouchTest, RecordKindsMapToTheUiPointerIds) {
  using X = nautilo::PointerExtensionMethod;
  nautilo::TouchInfo touch;
  touch.touchId = 3;
  nautilo::MouseButtonInfo secondary;
  secondary.mouseButtonId = 1;
  nautilo::MouseCursorInfo cursor;
  EXPECT_EQ(X::UIPointerId(&touch), 3);
  EXPECT_EQ(X::UIPointerId(&secondary), -2);
  EXPECT_EQ(X::UIPointerId(&cursor), -1);
  // The base record is neither a touch nor a mouse record, so there is no UI pointer to ask about
  // and the call must throw.
  PointerActionInfo plain;
  EXPECT_THROW(X::IsOverUI(&plain), eng::ArgumentError);
  try {
    X::IsOverUI(nullptr);
    ADD_FAILURE() << "no record is an argument error";
  } catch (const eng::ArgumentError& e) {
    EXPECT_NE(std::string(e.what()).find("Passed pointerInfo is not a TouchInfo or MouseCursorInfo"),
              std::string::npos);
    EXPECT_NE(std::string(e.what()).find("pointerInfo"), std::string::npos);
  }
}

// --- the mouse

class MouseTest : public InputTest {
protected:
  MouseTest() : InputTest(/*mouse=*/true) {}
  InputController& input = *InputController::Instance();
  Recorder rec{input, frame};
};

TEST_F(MouseTest, ThresholdsAndEventOrder) {
  // Each case begins with a cursor event because the press also moves the cursor there from the
  // corner. In the drag case frames 2, 3 and 4 are dragged although only frame 2 moves. The hold
  // case lasts 29 frames, about 0.97 s.
  const ScriptCase cases[] = {
      {"a click taps",
       "frame 1 mouse press 100 100\nframe 2 mouse release 100 100",
       {"mouseMoved cursor", "pressed m0", "tapped m0", "released m0"}},
      // With threshold 0 the first movement drags; from then on every held
      // frame is a drag frame, moved or not.
      {"any movement drags, then every frame",
       "frame 1 mouse press 100 100\nframe 2 mouse move 101 100\nframe 5 mouse release 101 100",
       {"mouseMoved cursor", "pressed m0", "mouseMoved cursor", "startedDrag m0", "dragged m0", "dragged m0",
        "dragged m0", "released m0"}},
      {"a still button holds",
       "frame 1 mouse press 100 100\nframe 30 mouse release 100 100",
       {"mouseMoved cursor", "pressed m0", "startedHold m0", "released m0"}},
      {"the secondary button has its own record",
       "frame 1 mouse press 100 100 button 1\nframe 2 mouse release 100 100 button 1",
       {"mouseMoved cursor", "pressed m1", "tapped m1", "released m1"}},
      {"the middle button is not tracked by default",
       "frame 1 mouse press 100 100 button 2\nframe 2 mouse release 100 100 button 2",
       {"mouseMoved cursor"}},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.name);
    rec.events.clear();
    // Parks the cursor so that the script's first position counts as a movement in every case; the
    // second clear drops the event this parking causes.
    app().input().MouseMove({0, 0});
    Frames(1);
    rec.events.clear();
    Play(c.script);
    EXPECT_EQ(rec.events, c.expected);
  }
  // The middle button was pressed in the last case and still got no record.
  ASSERT_EQ(input.mouseButtons().size(), 2u);
  EXPECT_EQ(input.mouseButtons()[1]->mouseButtonId, 1);
}

TEST_F(MouseTest, TheWheelFiresItsAxisTimesTheSensitivity) {
  input.mouseWheelSensitivity = 1.5f;
  // 2 * 1.5 = 3 and -1 * 1.5 = -1.5. An axis of 0 fires nothing, and the 2 from frame 1 does not
  // carry over into frame 2.
  Play("frame 1 wheel 2\nframe 3 wheel 0\nframe 4 wheel -1");
  EXPECT_EQ(rec.events, (Events{"spunWheel 3.00", "spunWheel -1.5"}));
  EXPECT_EQ(rec.frames, (std::vector<int>{1, 4}));
}

// --- touches that end while the controller does not run

class StaleTouchTest : public InputTest {
protected:
  InputController& input = *InputController::Instance();
  Recorder rec{input, frame};
};

TEST_F(StaleTouchTest, AFingerLiftedDuringAFadeIsReleasedAndTheNextTouchIsAFreshPress) {
  app().Press({100, 100});
  app().Press({300, 100}, 1);
  // The controller needs this frame to record both presses before it is switched off; otherwise
  // there would be nothing stale to end.
  Frames(1);
  input.set_enabled(false);  // a scene fade
  app().Release({100, 100});
  app().Release({300, 100}, 1);
  Frames(30);  // one second
  EXPECT_EQ(rec.events, (Events{"pressed t0", "pressed t1"})) << "nothing while it does not run";
  rec.events.clear();
  input.set_enabled(true);

  // Finger 1 comes back alone and moves; finger 0 is not down.
  Play("frame 1 press 300 100 finger 1\nframe 2 move 310 100 finger 1\nframe 3 release 310 100 finger 1");
  EXPECT_EQ(rec.events,
            (Events{"released t0", "released t1", "pressed t1", "startedDrag t1", "dragged t1", "released t1"}))
      << "both ended presses let go first; the new one has no stale partner to pinch with";

  // Lifted and down again, both unseen: the old press ends, a fresh one
  // starts (a tap, not an instant hold).
  rec.events.clear();
  app().Press({100, 100});
  Frames(1);
  input.set_enabled(false);
  app().Release({100, 100});
  Frames(1);
  app().Press({100, 100});  // down again before the controller runs
  input.set_enabled(true);
  Play("frame 2 release 100 100");
  // The old press lets go without a tap although it lasted only a few frames, whereas a cancelled
  // touch that short does tap. The tap here belongs to the new press.
  EXPECT_EQ(rec.events, (Events{"pressed t0", "released t0", "pressed t0", "tapped t0", "released t0"}));
  EXPECT_EQ(input.activeTouchCount(), 0);
}

TEST_F(StaleTouchTest, ABeganPhaseOnAKnownFingerStartsAFreshPress) {
  // The engine reports a new touch for a finger whose end this controller
  // never saw (here: the input state forgets everything, as at an app
  // restart): the press must not inherit the old start, movement or flags.
  std::shared_ptr<PointerActionInfo> first;
  input.pressed.Add([&](PointerActionInfo& p) { first = p.shared(); });
  // The script has no release, so the finger is still down with a drag and a past hold on its
  // record. These are what the new press could wrongly inherit.
  Play("frame 1 press 100 100\nframe 31 move 120 100", 0);  // held 1 s, then dragged
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->isDrag && first->wasHold);
  app().input().Reset();
  app().Press({200, 200});
  rec.events.clear();
  Frames(1);
  // No released event comes for the old press in this case; the known finger simply starts over.
  EXPECT_EQ(rec.events, (Events{"pressed t0"}));
  ASSERT_EQ(input.touches().size(), 1u);
  const nautilo::TouchInfo& fresh = *input.touches()[0];
  // Same object, new contents: code that kept the shared record from the first press now sees the
  // second one.
  EXPECT_EQ(&fresh, first.get()) << "the finger's record, reset";
  EXPECT_EQ(fresh.startPosition, eng::Vec2(200, 200));
  EXPECT_EQ(fresh.currentPosition, eng::Vec2(200, 200));
  EXPECT_FLOAT_EQ(fresh.totalMovement, 0);
  EXPECT_FALSE(fresh.isDrag || fresh.isHold || fresh.wasHold);
  EXPECT_EQ(fresh.flickVelocity, eng::Vec2(0, 0));
  Play("frame 1 release 200 200");
  EXPECT_EQ(rec.events, (Events{"pressed t0", "tapped t0", "released t0"}));
}

TEST_F(StaleTouchTest, PauseMakesInputInertAndResumeRestoresIt) {
  app().Press({100, 100});
  Frames(1);
  nautilo::GameManager::Pause();
  EXPECT_FALSE(input.gameObject().activeSelf());
  app().Release({100, 100});
  Frames(1);
  // This tap begins and ends during the pause, so it must leave no trace. After the resume only
  // the first press is let go, ahead of the new one.
  app().Tap({200, 200});
  Frames(5);
  EXPECT_EQ(rec.events, (Events{"pressed t0"}));
  nautilo::GameManager::Resume();
  EXPECT_TRUE(input.gameObject().activeSelf());
  Play("frame 1 press 200 200\nframe 2 release 200 200");
  EXPECT_EQ(rec.events, (Events{"pressed t0", "released t0", "pressed t0", "tapped t0", "released t0"}));
}

}  // namespace
}  // namespace input_test
