#pragma once
// Input: the raw per-frame pointer and key state the platform delivers.
// Touches (finger id, phase, position, delta), the mouse (present, position,
// buttons 0..2, wheel) and the back key (Android back, Escape on desktop).
// Positions are screen pixels with the origin at the bottom-left.
//
// Producers (the SDL backend, the script player, tests) queue raw events on
// InputState; the Input phase of each frame applies them (NewFrame), and the
// static `Input` facade reads the result for the rest of the frame. A press
// and a release queued for the same frame are split over two frames, so a
// quick tap is always seen as began, then ended; a second press of a finger
// that is still down is a move of it. Mouse events are never synthesised
// from touches. Not a gesture recogniser.
// Main thread only.
#include <cstdint>
#include <deque>
#include <vector>

#include "eng/core/math.h"

namespace eng {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 rawPosition;     // where the touch began
  Vec2 deltaPosition;   // movement since the previous frame
  float deltaTime = 0;  // real seconds since the previous change
  TouchPhase phase = TouchPhase::Began;
};

class InputState {
public:
  // --- raw events (applied at the next NewFrame, in queue order)
  void FingerDown(int fingerId, Vec2 screen);
  void FingerMove(int fingerId, Vec2 screen);
  void FingerUp(int fingerId, Vec2 screen);
  void FingerCancel(int fingerId);
  void MouseMove(Vec2 screen);
  void MouseButton(int button, bool down);
  void MouseWheel(Vec2 delta);
  void set_mousePresent(bool present) { mousePresent_ = present; }
  void BackKey(bool down);
  // Drops every touch as cancelled and releases buttons (focus lost, pause).
  void CancelAll();

  // Applies queued events and ages the previous frame's state. `now` is real time.
  void NewFrame(double now);
  // Forget everything (tests, app restart).
  void Reset();

  // --- state of this frame
  const std::vector<Touch>& touches() const { return touches_; }
  bool mousePresent() const { return mousePresent_; }
  Vec2 mousePosition() const { return mousePosition_; }
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vec2 mouseScrollDelta() const { return wheel_; }
  bool backKey() const { return backHeld_; }
  bool backKeyDown() const { return backDown_; }
  bool backKeyUp() const { return backUp_; }
  bool hasPendingEvents() const { return !queue_.empty(); }

  // The state the Input facade reads; the app (or a test) installs one.
  static InputState& Current();
  static void SetCurrent(InputState* state);

private:
  enum class Kind : uint8_t { Down, Move, Up, Cancel, MouseMove, MouseDown, MouseUp, Wheel, BackDown, BackUp };
  struct Event {
    Kind kind;
    int id;
    Vec2 value;
  };
  struct Finger {
    Touch touch;
    double lastChange = 0;
    bool movedThisFrame = false;
  };
  Finger* FindFinger(int id);
  // False when the finger already changed this frame (began or finished):
  // the move must wait for the next one.
  bool MoveFinger(Finger& f, Vec2 to, double now);

  std::deque<Event> queue_;
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  bool mousePresent_ = false;
  Vec2 mousePosition_;
  bool buttons_[3] = {false, false, false};
  bool buttonsDown_[3] = {false, false, false};
  bool buttonsUp_[3] = {false, false, false};
  Vec2 wheel_;
  bool backHeld_ = false, backDown_ = false, backUp_ = false;
};

// Read-only view of the current frame's state, the way game code asks.
class Input {
public:
  static int touchCount() { return static_cast<int>(InputState::Current().touches().size()); }
  // Touch i of this frame (0 <= i < touchCount; otherwise ArgumentError).
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches() { return InputState::Current().touches(); }
  static bool touchSupported() { return true; }
  static bool mousePresent() { return InputState::Current().mousePresent(); }
  static Vec3 mousePosition() { return Vec3(InputState::Current().mousePosition(), 0); }
  static bool GetMouseButton(int b) { return InputState::Current().GetMouseButton(b); }
  static bool GetMouseButtonDown(int b) { return InputState::Current().GetMouseButtonDown(b); }
  static bool GetMouseButtonUp(int b) { return InputState::Current().GetMouseButtonUp(b); }
  static Vec2 mouseScrollDelta() { return InputState::Current().mouseScrollDelta(); }
  // Android back / Escape went down this frame.
  static bool GetBackKeyDown() { return InputState::Current().backKeyDown(); }
  static bool GetBackKey() { return InputState::Current().backKey(); }
};

}  // namespace eng
