#pragma once
// InputScript: timed pointer input from a small text file, played into an
// InputState frame by frame (`--script FILE`, automation, tests).
//
//   # comment; blank lines are ignored
//   frame 30 press 640 360 finger 0      touch down at screen pixel (640, 360)
//   frame 31 move 650 360 finger 0
//   frame 40 release 650 360 finger 0
//   frame 45 cancel finger 0
//   frame 50 tap world 1.5 -2            press at frame 50, release at 51
//   frame 60 drag 100 100 300 100 frames 10 finger 1
//                                        press at 60, ten even moves, release at 71
//   frame 80 back                        back key down at 80, up at 81
//   frame 90 mouse press 10 10 button 0  (also: mouse move X Y, mouse release X Y)
//   frame 95 wheel -1
//
//   frame 100 tap object Whale/Mother    at an object of the scene
//   frame 120 drag object Baby object Nest frames 20
//
// Frames count from 1 (the first frame the app runs). Points are screen
// pixels with the origin at the bottom-left, `world X Y`, converted through
// the main camera when the event is played, or `object NAME`: the first
// active object of that name (`A/B/C`: then the path below it) where it is
// on the screen when the press is played (a UI rect at its centre). A tap's
// or drag's points are taken at its press and kept to its release, so a
// dragged object that follows the finger does not move the path. An object
// that is not there is logged as an error and that gesture plays nothing.
// `finger` defaults to 0, `button` to 0. Lines need not be in frame order.
//
// Limits (a line past one is an error naming it): frames 1..kMaxFrame,
// fingers 0..kMaxFinger, drags of 1..kMaxDragFrames frames, coordinates and
// wheel amounts within +-kMaxMagnitude, kMaxSteps steps in all (a tap is
// two, a drag frames + 2); a file of at most kMaxFileBytes, and only a
// regular file.
// Main thread only.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eng/core/math.h"

namespace eng {

class InputState;

class InputScript {
public:
  enum class Action : uint8_t {
    Press,
    Move,
    Release,
    Cancel,
    BackDown,
    BackUp,
    MousePress,
    MouseMove,
    MouseRelease,
    Wheel
  };
  struct Step {
    int frame = 0;
    Action action = Action::Press;
    Vec2 point;
    bool world = false;
    int id = 0;  // finger or button
    // Steps of a gesture with an object end: the gesture's index in
    // gestures(), and how far along it this step is (0 press .. 1 release).
    int gesture = -1;
    float along = 0;
  };
  // Where a gesture with an object end goes: `object` names one, else
  // `point` (world or screen) is used.
  struct Target {
    std::string object;
    Vec2 point;
    bool world = false;
  };
  struct Gesture {
    Target from, to;
  };

  static constexpr int kMaxFrame = 1'000'000;  // over nine hours at 30 frames a second
  static constexpr int kMaxFinger = 9;
  static constexpr int kMaxDragFrames = 1000;
  static constexpr size_t kMaxSteps = 100'000;
  static constexpr int kMaxMagnitude = 1'000'000;
  static constexpr size_t kMaxFileBytes = 1 << 20;

  // Throws ResourceError naming `source` and the line on a malformed line
  // or a number past its limit.
  static InputScript Parse(std::string_view text, std::string_view source = "input script");
  // Also throws ResourceError (naming `path`) for a file that is missing,
  // not a regular file, or larger than kMaxFileBytes.
  static InputScript LoadFile(const std::string& path);

  // Queues every step due at `frame` on `state`.
  void Play(int frame, InputState& state) const;
  // The last frame that has a step (0 for an empty script).
  int lastFrame() const;
  const std::vector<Step>& steps() const { return steps_; }
  const std::vector<Gesture>& gestures() const { return gestures_; }

  // Where the object named `path` is on the screen now (nullopt when no
  // active object has that name or path).
  static std::optional<Vec2> ScreenPointOfObject(std::string_view path);

private:
  // A gesture's screen points, taken when its press is played.
  struct Resolved {
    bool tried = false, ok = false;
    Vec2 from, to;
  };
  // Finds the gesture's points at its first played step; false when an
  // object was not there (logged once).
  bool ResolveGesture(int index, int frame) const;
  std::vector<Step> steps_;  // sorted by frame, stable for the same frame
  std::vector<Gesture> gestures_;
  mutable std::vector<Resolved> resolved_;
};

}  // namespace eng
