// Input: frame-by-frame touch phases, split press/release, the mouse, the
// back key, the input script, and HeadlessApp injection into game code.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "eng/core/error.h"
#include "eng/core/time.h"
#include "eng/input/input.h"
#include "eng/input/input_script.h"
#include "eng/render/camera.h"
#include "eng/scene/game_object.h"
#include "support/headless/headless_app.h"
#include "support/light/temp_dir.h"

namespace {

using eng::InputState;
using eng::TouchPhase;
using eng::Vec2;

// The switch has no default, which lets a compiler warn when a phase is added and not handled. The
// return after it covers values outside the enum.
const char* PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Stationary:
      return "stationary";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Canceled:
      return "canceled";
  }
  return "?";
}

// "0:began@10,20 1:moved@..." for the current frame.
std::string Describe(const InputState& s) {
  std::string out;
  for (const eng::Touch& t : s.touches()) {
    if (!out.empty()) out += " ";
    // Coordinates are truncated to whole pixels, which keeps the expected strings short but hides
    // errors smaller than a pixel.
    out += std::to_string(t.fingerId) + ":" + PhaseName(t.phase) + "@" +
           std::to_string(static_cast<int>(t.position.x)) + "," + std::to_string(static_cast<int>(t.position.y));
  }
  // A frame without touches reads "-", so it still shows up as an entry in the expected lists.
  return out.empty() ? "-" : out;
}

TEST(InputStateTest, TouchLifeFrameByFrame) {
  InputState s;
  double now = 0;
  // Events sent between frames are queued, and only NewFrame makes them visible. Each call moves
  // the clock on by 1/30 s and returns what game code would see in that frame.
  auto frame = [&] {
    s.NewFrame(now += 1.0 / 30);
    return Describe(s);
  };
  s.FingerDown(0, {10, 20});
  EXPECT_EQ(frame(), "0:began@10,20");
  EXPECT_EQ(frame(), "0:stationary@10,20");
  s.FingerMove(0, {13, 24});
  s.FingerMove(0, {16, 28});  // two moves in a frame add up
  EXPECT_EQ(frame(), "0:moved@16,28");
  // The delta is measured from the position shown in the previous frame: 16 - 10 = 6 and 28 - 20 =
  // 8. rawPosition stays where the finger first went down.
  EXPECT_FLOAT_EQ(s.touches()[0].deltaPosition.x, 6);
  EXPECT_FLOAT_EQ(s.touches()[0].deltaPosition.y, 8);
  EXPECT_FLOAT_EQ(s.touches()[0].rawPosition.x, 10);
  s.FingerUp(0, {16, 28});
  EXPECT_EQ(frame(), "0:ended@16,28");
  // An ended touch is visible for exactly one frame and is then gone from the list.
  EXPECT_EQ(frame(), "-");
}

TEST(InputStateTest, PressAndReleaseInOneFrameAreSplit) {
  InputState s;
  double now = 0;
  auto frame = [&] {
    s.NewFrame(now += 1.0 / 30);
    return Describe(s);
  };
  // A quick tap between two frames, and a second finger that moves at once.
  s.FingerDown(3, {5, 5});
  s.FingerUp(3, {5, 5});
  s.FingerDown(1, {50, 50});
  s.FingerMove(1, {60, 50});
  // A finger shows one phase per frame, so the release of finger 3 has to wait, and everything
  // queued behind it waits too. Frame 2 takes that release and the press of finger 1, whose move
  // is then held back to frame 3 for the same reason.
  EXPECT_EQ(frame(), "3:began@5,5");
  EXPECT_EQ(frame(), "3:ended@5,5 1:began@50,50");
  EXPECT_EQ(frame(), "1:moved@60,50");
  // Down again with the same id right after an end: a new touch next frame.
  s.FingerUp(1, {60, 50});
  s.FingerDown(1, {70, 70});
  EXPECT_EQ(frame(), "1:ended@60,50");
  EXPECT_EQ(frame(), "1:began@70,70");
  // A cancel carries no position, so the touch is reported where it was last seen.
  s.FingerCancel(1);
  EXPECT_EQ(frame(), "1:canceled@70,70");
  EXPECT_EQ(frame(), "-");
  EXPECT_FALSE(s.hasPendingEvents());
}

// A second press of a finger that is already down (platforms do send them)
// is a move of that finger: it must never hold up the queue behind it.
struct PressCase {
  const char* name;
  std::vector<std::function<void(InputState&)>> queue;  // one entry per frame
  std::vector<std::string> want;                        // what each frame shows
};

TEST(InputStateTest, ASecondPressOfAHeldFingerNeverBlocksTheQueue) {
  // These helpers build queue entries. They capture by value because the returned lambdas run
  // later, after the arguments are gone. y is fixed at 1, as only x matters in these cases.
  auto down = [](int id, float x) { return [=](InputState& s) { s.FingerDown(id, {x, 1}); }; };
  auto up = [](int id, float x) { return [=](InputState& s) { s.FingerUp(id, {x, 1}); }; };
  auto both = [](auto a, auto b) {
    return [=](InputState& s) {
      a(s);
      b(s);
    };
  };
  // An idle frame gives deferred events time to come out. Every case needs as many queue entries
  // as expected strings, since one string is recorded per entry.
  auto none = [](InputState&) {};
  const PressCase cases[] =
      {
          {"down, down elsewhere, up",
           {down(0, 10), down(0, 20), up(0, 20), none},
           {"0:began@10,1", "0:moved@20,1", "0:ended@20,1", "-"}},
          {"down down up in one frame",
           {[](InputState& s) {
    s.FingerDown(0, {10, 1});
    // The repeated press takes no frame of its own: the end shows in frame 2, straight after the
    // beginning.
    s.FingerDown(0, {10, 1});
    s.FingerUp(0, {10, 1});
            },
            none, none},
           {"0:began@10,1", "0:ended@10,1", "-"}},
          {"down up down up in one frame",
           {[](InputState& s) {
    s.FingerDown(0, {10, 1});
    s.FingerUp(0, {10, 1});
    // Pressing the same finger again after its release is a new touch, not a repeat, so all four
    // events need a frame each: began, ended, began, ended.
    s.FingerDown(0, {30, 1});
    s.FingerUp(0, {30, 1});
            },
            none, none, none, none},
           {"0:began@10,1", "0:ended@10,1", "0:began@30,1", "0:ended@30,1", "-"}},
                  // The doubled press waits out the new touch's first frame, then moves it
                  // in the frame of the release.
      {"a quick tap, then a doubled press",
       {both(down(0, 10), up(0, 10)), both(down(0, 30), down(0, 40)), up(0, 40), none, none},
       {"0:began@10,1", "0:ended@10,1", "0:began@30,1", "0:ended@40,1", "-"}},
                  {"a doubled press in the frame of the release",
                   {down(0, 10), both(down(0, 10), up(0, 15)), none},
                   {"0:began@10,1", "0:ended@15,1", "-"}},
                  {"other fingers after a doubled press",
                   {down(0, 10), both(down(0, 10), down(1, 50)), up(1, 50), up(0, 10), none},
                   {"0:began@10,1", "0:stationary@10,1 1:began@50,1", "0:stationary@10,1 1:ended@50,1", "0:ended@10,1",
                    "-"}},
                  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh state, so a queue left stuck by one cannot disturb the next.
    InputState s;
    double now = 0;
    std::vector<std::string> got;
    for (const auto& q : c.queue) {
      q(s);
      s.NewFrame(now += 1.0 / 30);
      got.push_back(Describe(s));
    }
    EXPECT_EQ(got, c.want);
    // The strings alone could miss an event stuck at the back of the queue; this check shows that
    // all of them were consumed.
    EXPECT_FALSE(s.hasPendingEvents());
  }
}

TEST(InputStateTest, ADoubledPressLetsTheMouseTheBackKeyAndCancelAllThrough) {
  InputState s;
  s.FingerDown(2, {5, 5});
  s.NewFrame(0.1);
  // The repeated press goes in first, so the mouse button and the back key are behind it. If it
  // waited for the finger to be free, neither would show in the next frame.
  s.FingerDown(2, {5, 5});
  s.MouseButton(0, true);
  s.BackKey(true);
  s.NewFrame(0.2);
  EXPECT_TRUE(s.GetMouseButtonDown(0));
  EXPECT_TRUE(s.backKeyDown());
  s.CancelAll();  // the app went to the background
  s.NewFrame(0.3);
  EXPECT_EQ(Describe(s), "2:canceled@5,5");
  // A mouse button has no canceled phase, so CancelAll shows up for it as an ordinary release.
  EXPECT_TRUE(s.GetMouseButtonUp(0));
  s.NewFrame(0.4);
  EXPECT_EQ(Describe(s), "-");
  EXPECT_FALSE(s.hasPendingEvents());
}

TEST(InputStateTest, StrayEventsAreIgnored) {
  InputState s;
  // A move or release of a finger that is not down is dropped. Left in the queue, it would wait
  // for a press that may never come.
  s.FingerMove(7, {1, 1});
  s.FingerUp(8, {1, 1});
  s.NewFrame(0.1);
  EXPECT_EQ(Describe(s), "-");
  EXPECT_FALSE(s.hasPendingEvents());
  // With no touches, index 0 is already out of range, and asking for it throws.
  EXPECT_THROW(eng::Input::GetTouch(0), eng::ArgumentError);
}

TEST(InputStateTest, MouseButtonsWheelAndBackKey) {
  InputState s;
  s.set_mousePresent(true);
  s.MouseMove({100, 50});
  s.MouseButton(0, true);
  s.MouseButton(0, false);  // click within one frame: down now, up next frame
  s.MouseButton(1, true);
  // The wheel and the back key are queued behind the held-back release of button 0, so they too
  // show only in the second frame. The mouse move came before the click and is visible in the
  // first.
  s.MouseWheel({0, -2});
  s.BackKey(true);
  s.NewFrame(0.1);
  EXPECT_TRUE(s.GetMouseButtonDown(0));
  EXPECT_TRUE(s.GetMouseButton(0));
  EXPECT_FALSE(s.GetMouseButtonUp(0));
  EXPECT_FALSE(s.GetMouseButtonDown(1));  // waits behind the deferred release
  EXPECT_FLOAT_EQ(s.mousePosition().x, 100);
  EXPECT_FLOAT_EQ(s.mouseScrollDelta().y, 0);
  s.NewFrame(0.2);
  EXPECT_TRUE(s.GetMouseButtonUp(0));
  EXPECT_FALSE(s.GetMouseButton(0));
  EXPECT_TRUE(s.GetMouseButtonDown(1));
  EXPECT_FLOAT_EQ(s.mouseScrollDelta().y, -2);
  EXPECT_TRUE(s.backKeyDown());
  s.NewFrame(0.3);
  EXPECT_FALSE(s.GetMouseButtonUp(0));
  // Wheel movement and the Down and Up flags last one frame. The key was never released, so
  // backKey() stays true after backKeyDown() has gone false.
  EXPECT_FLOAT_EQ(s.mouseScrollDelta().y, 0);
  EXPECT_FALSE(s.backKeyDown());
  EXPECT_TRUE(s.backKey());
  // A button number that was never pressed simply reads as not held.
  EXPECT_FALSE(s.GetMouseButton(7));
}

TEST(InputStateTest, CancelAllEndsEveryTouchAndButton) {
  InputState s;
  s.FingerDown(0, {1, 1});
  s.FingerDown(1, {2, 2});
  s.MouseButton(2, true);
  s.NewFrame(0.1);
  s.CancelAll();
  s.NewFrame(0.2);
  // CancelAll does not empty the list at once: each touch gets one last frame as canceled, so game
  // code can react to it.
  EXPECT_EQ(Describe(s), "0:canceled@1,1 1:canceled@2,2");
  EXPECT_TRUE(s.GetMouseButtonUp(2));
}

TEST(InputScriptTest, ParsesEveryActionInFrameOrder) {
  auto script = eng::InputScript::Parse(
      "# a comment\n"
      "frame 5 tap 10 20 finger 2\n"
      "\n"
      "frame 1 press world 1.5 -2\n"
      "frame 8 drag 0 0 30 0 frames 3 finger 1   # trailing comment\n"
      "frame 2 back\n"
      "frame 3 mouse press 4 5 button 1\n"
      "frame 4 wheel -1.5\n");
  std::vector<int> frames;
  for (const auto& st : script.steps()) frames.push_back(st.frame);
  // Steps are sorted by frame, whatever the order of the lines. The tap on frame 5 also fills
  // frame 6 with its release; the drag on frame 8 is a press, moves on 9, 10 and 11, and a release
  // on 12.
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 3, 4, 5, 6, 8, 9, 10, 11, 12}));
  EXPECT_TRUE(script.steps()[0].world);
  EXPECT_EQ(script.lastFrame(), 12);
  // The drag's moves go evenly to the end point.
  EXPECT_FLOAT_EQ(script.steps()[8].point.x, 10);
  // With three moves over 30 pixels the steps are 10, 20 and 30, so the finger is at the end point
  // before the release.
  EXPECT_FLOAT_EQ(script.steps()[10].point.x, 30);
  EXPECT_EQ(script.steps()[11].id, 1);
  EXPECT_EQ(script.steps()[11].action, eng::InputScript::Action::Release);
}

TEST(InputScriptTest, MalformedLinesNameTheLine) {
  const char* bad[] = {
      "frame x press 1 2",
      "frame 1 poke 1 2",
      "frame 1 press 1",
      "frame 1 press 1 2 finger",
      "press 1 2",
      "frame 0 press 1 2",
      "frame 1 press 1 2 extra",
      "frame 1 mouse press 1 2 button 5",
      // Numbers past the limits: frames to 1000000, drags of up to 1000
      // frames, fingers 0..9, coordinates and wheel amounts within 1000000.
      "frame 2147483647 tap 1 2",
      "frame 2147483647 back",
      "frame 1000001 press 1 2",
      "frame 99999999999 press 1 2",
      "frame 1 drag 0 0 1 1 frames 1001",
      "frame 2147483600 drag 0 0 1 1 frames 100",
      "frame 1 drag 0 0 1 1 frames 2000000000",
      "frame 1 press 1 2 finger 10",
      "frame 1 cancel finger 2147483647",
      "frame 1 press nan 2",
      "frame 1 press 1 inf",
      "frame 1 press 1e30 2",
      "frame 1 press world -1000001 0",
      "frame 1 wheel 1e9",
      "frame 1 mouse move 1 -inf",
  };
  for (const char* line : bad) {
    std::string text = std::string("# ok\n") + line + "\n";
    try {
      eng::InputScript::Parse(text, "t.script");
      ADD_FAILURE() << "accepted: " << line;
    } catch (const eng::ResourceError& e) {
      EXPECT_NE(std::string(e.what()).find("t.script: line 2"), std::string::npos) << e.what();
    }
  }
  // The limits themselves are fine.
  auto edge = eng::InputScript::Parse(
      "frame 1000000 press -1000000 1000000 finger 9\n"
      "frame 999999 drag 0 0 1 1 frames 1000\n"
      "frame 1 wheel -1000000\n");
  // The frame limit applies to the number written in the script, not to the steps made from it: a
  // drag starting on 999999 has 1000 moves and then a release, so it ends on 1001000.
  EXPECT_EQ(edge.lastFrame(), 999999 + 1000 + 1);
}

TEST(InputScriptTest, AScriptThatWouldExpandPastItsStepLimitIsRefused) {
  // Each line is 1002 steps; at most 100000 steps in all, so line 100 is one too many.
  std::string text;
  // A drag of 1000 frames is a press, 1000 moves and a release, hence 1002 steps. 99 lines make
  // 99198 steps and fit; the hundredth would bring the total to 100200.
  for (int i = 0; i < 120; ++i) text += "frame 1 drag 0 0 1 1 frames 1000\n";
  try {
    eng::InputScript::Parse(text, "big.script");
    ADD_FAILURE() << "accepted " << text.size() << " bytes of drags";
  } catch (const eng::ResourceError& e) {
    EXPECT_NE(std::string(e.what()).find("big.script: line 100:"), std::string::npos) << e.what();
  }
  // All lines have the same length, so this cuts the text to exactly 99 whole lines.
  text.resize(99 * std::string("frame 1 drag 0 0 1 1 frames 1000\n").size());
  EXPECT_EQ(eng::InputScript::Parse(text).steps().size(), 99u * 1002u);
}

// Anything but a regular file of at most 1 MiB is refused by name, without
// reading it: a FIFO would block start-up, a device would never end.
TEST(InputScriptTest, LoadFileRefusesWhatIsNotASmallRegularFile) {
  testing_support::TempDir dir;
  const auto fifo = dir / "pipe.script";
  // Nothing ever writes to this pipe, so a loader that opened it for plain blocking reading would
  // hang the test. The file type has to be checked first.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto big = dir / "big.script";
  {
    std::ofstream out(big);
    // One valid line followed by a long comment: the content would parse, so only the size can be
    // the reason to refuse it. The file is 18 + 1048576 + 1 bytes, 19 over the limit.
    out << "frame 1 press 1 1\n" << std::string(1 << 20, '#') << "\n";
  }
  struct Case {
    std::string path;
    const char* why;
  };
  std::vector<Case> cases = {
      {dir.path().string(), "not a regular file"},
      {fifo.string(), "not a regular file"},
      {(dir / "missing.script").string(), "cannot open"},
      {big.string(), "larger than"},
  };
  // The device is tried only where the system has one.
  if (std::filesystem::exists("/dev/zero")) cases.push_back({"/dev/zero", "not a regular file"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      eng::InputScript::LoadFile(c.path);
      ADD_FAILURE() << "loaded";
    } catch (const eng::ResourceError& e) {
      // The error must carry the path exactly as it was passed in, as well as a message that gives
      // the reason.
      EXPECT_EQ(e.path(), c.path);
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
    }
  }
  // Just under the limit loads.
  std::filesystem::resize_file(big, 1 << 20);
  // The file is now exactly 1 MiB and ends inside the comment, without a newline. The press on its
  // first line is the one step.
  EXPECT_EQ(eng::InputScript::LoadFile(big.string()).steps().size(), 1u);
}

// Records what game code sees each frame.
class TouchRecorder : public eng::Component {
public:
  std::vector<std::string> frames;
protected:
  void Update() override {
    // Entries start with the frame number, so a test can check when a touch was seen as well as
    // what was seen.
    std::string line = std::to_string(eng::Time::frameCount()) + " ";
    line += Describe(eng::InputState::Current());
    frames.push_back(line);
  }
};

TEST(ScriptedInputTest, DrivesTheSameStateGameCodeReads) {
  testing_support::TempDir dir;
  std::string path = (dir / "taps.script").string();
  {
    // The inner scope closes the stream, so the script is fully on disk before the app below reads
    // it.
    std::ofstream out(path);
    out << "frame 2 press 100 100 finger 0\n"
           "frame 3 move 110 100 finger 0\n"
           "frame 3 press 300 50 finger 1\n"
           "frame 4 release 110 100 finger 0\n"
           "frame 5 release 300 50 finger 1\n";
  }
  testing_support::HeadlessApp app({320, 180, false, path});
  auto* rec = eng::GameObject::Create("rec")->AddComponent<TouchRecorder>();
  app.RunFrames(6);
  std::vector<std::string> want = {
      "2 0:began@100,100",
      "3 0:moved@110,100 1:began@300,50",
      "4 0:ended@110,100 1:stationary@300,50",
      "5 1:ended@300,50",
      "6 -",
  };
  // Frame 1 ran before the recorder's first Update (Start comes the frame after).
  ASSERT_GE(rec->frames.size(), want.size());
  // Only the last entries are compared, so whatever was recorded before frame 2 does not matter.
  // The size check above must come first: with fewer entries, this would step back past the
  // beginning.
  std::vector<std::string> got(rec->frames.end() - static_cast<long>(want.size()), rec->frames.end());
  EXPECT_EQ(got, want);
}

TEST(ScriptedInputTest, AScriptThatCannotBeUsedIsLoggedAndTheAppRuns) {
  testing_support::TempDir dir;
  const auto fifo = dir / "pipe.script";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A missing file, a directory and a pipe: each gets its own app, so the log counts do not add up
  // across cases.
  for (const std::string& path : {std::string("no/such/file.script"), dir.path().string(), fifo.string()}) {
    SCOPED_TRACE(path);
    testing_support::HeadlessApp app({320, 180, false, path});
    app.RunFrames(2);
    // Two frames run but only one error is logged, so the failure is not reported again every
    // frame.
    EXPECT_EQ(app.log().Count(eng::LogLevel::Error, "input script not used: " + path), 1) << app.log().Dump();
    EXPECT_EQ(app.app().framesRun(), 2);
  }
}

TEST(ScriptedInputTest, ObjectPointsAreTakenAtThePressAndKeptToTheRelease) {
  testing_support::TempDir dir;
  std::string path = (dir / "objects.script").string();
  {
    std::ofstream out(path);
    // A tap takes two frames and a drag of 2 takes four, so the gestures cover frames 3 to 4, 5 to
    // 8, 10 to 11 and 12 to 13 and never overlap.
    out << "frame 3 tap object Target\n"
           "frame 5 drag object Mover object Goal/Spot frames 2\n"
           "frame 10 tap object Missing\n"
           "frame 12 tap object Goal/Hidden\n";
  }
  testing_support::HeadlessApp app({320, 180, false, path});
  auto* cam = eng::GameObject::Create("Main Camera")->AddComponent<eng::Camera>();
  cam->gameObject().tag = "MainCamera";
  eng::GameObject::Create("Target")->transform().set_position({1, 1, 0});  // pixel (178, 108)
  eng::GameObject* mover = eng::GameObject::Create("Mover");
  eng::GameObject* goal = eng::GameObject::Create("Goal");
  goal->transform().set_position({1, 0, 0});
  // Spot is 1 unit right of Goal, so it sits at world (2, 0). At 18 pixels per unit that is pixel
  // (160 + 36, 90), and the drag passes x = 178 halfway.
  eng::GameObject::Create("Spot", &goal->transform())->transform().set_localPosition({1, 0, 0});
  eng::GameObject::Create("Hidden", &goal->transform())->SetActive(false);
  auto* rec = eng::GameObject::Create("rec")->AddComponent<TouchRecorder>();
  // The fifth frame is the press of the drag, where both of its object points are looked up.
  // Moving the object before that would change the start of the path.
  app.RunFrames(5);
  // The dragged object follows the finger: the path must not follow it.
  mover->transform().set_position({-3, -3, 0});
  app.RunFrames(8);
  std::vector<std::string> want = {"3 0:began@178,108",
                                   "4 0:ended@178,108",
                                   "5 0:began@160,90",
                                   "6 0:moved@178,90",
                                   "7 0:moved@196,90",
                                   "8 0:ended@196,90",
                                   "9 -",
                                   "10 -",
                                   "11 -",
                                   "12 -",
                                   "13 -"};
  std::vector<std::string> got(rec->frames.end() - static_cast<long>(want.size()), rec->frames.end());
  // The gestures on missing objects send no events at all, not even a release, so frames 9 to 13
  // stay empty.
  EXPECT_EQ(got, want);
  // Each gesture whose object is not there (or inactive) is reported once.
  EXPECT_EQ(app.log().Count(eng::LogLevel::Error, "no active object \"Missing\""), 1) << app.log().Dump();
  // The path leads to an existing object, but an inactive one counts as not there. Its tap is a
  // press and a release, yet it logs a single error.
  EXPECT_EQ(app.log().Count(eng::LogLevel::Error, "no active object \"Goal/Hidden\""), 1);
}

TEST(HeadlessInputTest, TapAndDragAtWorldPoints) {
  testing_support::HeadlessApp app({320, 180, false, {}});
  auto* cam = eng::GameObject::Create("Main Camera")->AddComponent<eng::Camera>();
  cam->gameObject().tag = "MainCamera";
  auto* rec = eng::GameObject::Create("rec")->AddComponent<TouchRecorder>();
  app.RunFrames(1);
  // The first frame lets the recorder start up. Clearing what it has noted leaves only the
  // gestures, which therefore begin at frame 2.
  rec->frames.clear();
  app.TapWorld({1, 1}, 4);  // (1,1) world = pixel (178, 108)
  // Both helpers run the frames they need themselves: two for the tap, and four for this drag, a
  // press, two moves and a release. The tap names finger 4, while the drag falls back to finger 0.
  app.DragWorld({0, 0}, {2, 0}, 2);
  std::vector<std::string> want = {
      "2 4:began@178,108", "3 4:ended@178,108", "4 0:began@160,90",
      "5 0:moved@178,90",  "6 0:moved@196,90",  "7 0:ended@196,90",
  };
  EXPECT_EQ(rec->frames, want);
}

}  // namespace
