#pragma once
// InputController: the game's one source of pointer events. Each frame it
// reads the engine's touches and, where a mouse was present at its creation,
// the mouse; keeps one record per pointer (pointer_info.h) and fires press,
// release, tap, drag, hold, wheel, pinch and cursor events from inside its
// Update, synchronously, in the order of docs/game/input.md.
//
// Not a UI system: UI elements get their own notices from eng::EventSystem;
// this only records whether a press started over one (startedOverUI).
//
// It runs only while its object is active and it is enabled (pause
// deactivates it, a scene fade disables it). Touches that end while it does
// not run are not lost: when it runs again, every record whose finger is no
// longer down (or went down afresh) is released, so every holder lets go,
// and a new touch always starts a fresh press.
//
// Run-long (PersistentSingleton). Main thread only.
#include <memory>
#include <vector>

#include "eng/event/event.h"
#include "game/core/singleton.h"
#include "game/input/pointer_info.h"

namespace eng {
struct Touch;
}

namespace nautilo {

class InputController : public PersistentSingleton<InputController> {
public:
  // --- serialized settings (defaults: the on-demand instance)
  // Total movement from which a touch is a drag (>=), pixels.
  float dragThresholdTouch = 5;
  // Total movement beyond which a held mouse button is a drag (>), pixels.
  float dragThresholdMouse = 0;
  // A release sooner than this after the press, without drag, is a tap, seconds.
  float tapTime = 0.2f;
  // Seconds down without dragging from which a pointer is a hold.
  float holdTime = 0.8f;
  float mouseWheelSensitivity = 1;
  // Mouse buttons tracked, ids 0 .. n-1 (at most 3).
  int trackMouseButtons = 2;
  // Movement per frame above which a drag frame feeds the flick velocity, pixels.
  float flickThreshold = 2;

  static constexpr float k_FlickAccumulationFactor = 0.8f;

  eng::Event<PointerActionInfo&> pressed{"InputController.pressed"};
  eng::Event<PointerActionInfo&> released{"InputController.released"};
  // At release, before `released`: never a drag and down less than tapTime.
  eng::Event<PointerActionInfo&> tapped{"InputController.tapped"};
  eng::Event<PointerActionInfo&> startedDrag{"InputController.startedDrag"};
  eng::Event<PointerActionInfo&> dragged{"InputController.dragged"};
  eng::Event<PointerActionInfo&> startedHold{"InputController.startedHold"};
  eng::Event<const WheelInfo&> spunWheel{"InputController.spunWheel"};
  // End of a frame with two or more touches of which the first or second drags.
  eng::Event<const PinchInfo&> pinched{"InputController.pinched"};
  eng::Event<PointerInfo&> mouseMoved{"InputController.mouseMoved"};

  bool mouseButtonPressedThisFrame() const { return _mouseButtonPressedThisFrame; }
  bool mouseMovedOnThisFrame() const { return _mouseMovedOnThisFrame; }
  bool touchPressedThisFrame() const { return _touchPressedThisFrame; }
  int activeTouchCount() const { return static_cast<int>(m_Touches.size()); }

  // Touch records in creation order; mouse-button records by id (empty
  // without a mouse); the cursor record (nullptr without a mouse).
  const std::vector<std::shared_ptr<TouchInfo>>& touches() const { return m_Touches; }
  const std::vector<std::shared_ptr<MouseButtonInfo>>& mouseButtons() const { return m_MouseInfo; }
  MouseCursorInfo* cursor() const { return basicMouseInfo.get(); }

protected:
  void OnCreate() override;
  void OnEnable() override;
  void Update() override;

private:
  void UpdateMouse(float now);
  void UpdateTouches(float now);
  void ReleaseStaleTouches();
  // The moving-finger step: position, delta and movement from `t`.
  static void MoveFinger(TouchInfo& r, const eng::Touch& t);
  // The holding-finger step (shared by touches and buttons).
  void CheckHold(PointerActionInfo& r, float now);
  // The drag frame: flags, startedDrag, dragged, then the flick velocity.
  void DragFrame(PointerActionInfo& r, bool wasDrag, bool fast);
  void Release(PointerActionInfo& r, float now);
  // Still enabled and active after a handler ran (a handler may pause).
  bool Running() const { return isActiveAndEnabled(); }

  std::vector<std::shared_ptr<TouchInfo>> m_Touches;
  std::vector<std::shared_ptr<MouseButtonInfo>> m_MouseInfo;
  std::shared_ptr<MouseCursorInfo> basicMouseInfo;
  bool _mouseButtonPressedThisFrame = false;
  bool _mouseMovedOnThisFrame = false;
  bool _touchPressedThisFrame = false;
  // Set by every enable: the next update first drops the records of touches
  // that ended while the controller did not run.
  bool _resyncTouches = false;
};

}  // namespace nautilo
