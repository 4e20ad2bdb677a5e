#pragma once
// The pointer records of InputController: one object per pointer for its
// whole life (a touch from its first frame to its end; a mouse button for as
// long as the controller, reset at each press). Every event of one pointer
// passes the same object, so subscribers compare records by identity.
//
// A subscriber that keeps a record beyond the call holds a shared_ptr
// (shared_from_this): a touch record dropped by the controller then stays
// valid, and a later touch never reuses its address, so an identity test
// never confuses two presses.
//
// Positions are screen pixels (origin bottom-left); times are real seconds
// since start (Time::realtimeSinceStartup), unaffected by the time scale.
// Plain data, written only by InputController. Main thread only.
#include <memory>

#include "eng/core/math.h"

namespace nautilo {

class PointerInfo : public std::enable_shared_from_this<PointerInfo> {
public:
  virtual ~PointerInfo() = default;

  eng::Vec2 currentPosition;
  // Position at the previous update of this record.
  eng::Vec2 previousPosition;
  // Movement of this update (for touches the engine's per-touch delta).
  eng::Vec2 delta;
  // Over a UI element when it went down (set at press).
  bool startedOverUI = false;
};

// A pointer that can be pressed.
class PointerActionInfo : public PointerInfo {
public:
  eng::Vec2 startPosition;
  // Smoothed per-frame movement while dragging fast; zero otherwise.
  eng::Vec2 flickVelocity;
  // Sum of the lengths of all movements since the press, pixels.
  float totalMovement = 0;
  // Real time of the press, seconds.
  float startTime = 0;
  bool isDrag = false;
  bool isHold = false;
  // It was a hold, then became a drag.
  bool wasHold = false;

  // A fresh press at `position`: start position and time, no movement, no
  // flags, no flick.
  void ResetPress(eng::Vec2 position, float now, bool overUI);

  std::shared_ptr<PointerActionInfo> shared() {
    return std::static_pointer_cast<PointerActionInfo>(shared_from_this());
  }
};

class TouchInfo : public PointerActionInfo {
public:
  // The engine's finger id.
  int touchId = 0;
};

class MouseButtonInfo : public PointerActionInfo {
public:
  bool isDown = false;
  // 0 primary, 1 secondary, 2 middle.
  int mouseButtonId = 0;
};

// The mouse cursor itself, pressed or not.
class MouseCursorInfo : public PointerInfo {};

// The first two touch records, in creation order.
struct PinchInfo {
  std::shared_ptr<TouchInfo> touch1, touch2;
};

struct WheelInfo {
  // The wheel axis of this frame times mouseWheelSensitivity.
  float zoomAmount = 0;
};

}  // namespace nautilo
