#pragma once
// EventSystem: turns each frame's raw pointer state (eng::InputState) into UI
// notices. Once per frame, in the engine's Input phase (after the input
// state took the frame's events), it lays out the canvases, ray-casts the UI
// under every finger and the mouse, and delivers enter/exit, down/up/click,
// potential-drag, begin-drag/drag/end-drag and scroll notices through the
// handler interfaces of event_handlers.h.
//
// Ray-cast order: canvases topmost first (overlay canvases above camera
// canvases; then camera depth, sorting layer rank, order, hierarchy), inside
// a canvas the last drawn graphic first. Only active, enabled graphics with
// raycastTarget count, inside their masks, outside groups that block nothing.
//
// A drag starts when the pointer has moved pixelDragThreshold pixels from
// where it was pressed (unless the potential-drag handler switched the
// threshold off); starting a drag sends the press's up notice and cancels its
// click, so a button inside a scroll view does not click when the finger
// scrolls. A cancelled touch ends like a release but never clicks.
//
// One per scene (or one persistent); when several are enabled the first
// enabled one works and the others wait. Main thread only.
#include <map>
#include <vector>

#include "eng/core/math.h"
#include "eng/scene/component.h"
#include "eng/ui/pointer_event_data.h"

namespace eng {

class InputState;

class EventSystem : public Component {
public:
  EventSystem() { wantsUpdates_ = false; }

  // The working event system, or nullptr.
  static EventSystem* Current();
  // Whether the pointer is over a raycast target of the UI this frame. A touch
  // that ended this frame answers for where it ended. False without an event
  // system.
  static bool IsPointerOverUI(int pointerId = -1);

  bool IsPointerOverGameObject(int pointerId = -1) const;

  // Pixels a pointer must move from its press before a drag begins.
  int pixelDragThreshold = 10;

  // Every UI element under a screen point, topmost first. Lays out nothing:
  // call Canvas::ForceUpdateCanvases first when the tree may have moved.
  static std::vector<RaycastResult> RaycastAll(Vec2 screen);
  static RaycastResult RaycastTop(Vec2 screen);

  // One frame of input; the Input-phase hook calls it with InputState::Current().
  // Tests may call it directly.
  void Process(const InputState& input);

  // The data of a pointer seen this frame, or nullptr.
  const PointerEventData* GetPointerData(int pointerId) const;

  // The engine hook order in Phase::Input (the input state's frame step must
  // run at a lower order).
  static constexpr int kInputHookOrder = 100;

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  void ProcessPointers(const InputState& input);
  PointerEventData& Data(int id, bool& created);
  void ProcessPress(PointerEventData& d, bool pressed, bool released, bool canceled, bool touch);
  void ProcessMove(PointerEventData& d);
  void ProcessDrag(PointerEventData& d);
  void ProcessScroll(PointerEventData& d);
  void HandleExitAndEnter(PointerEventData& d, GameObject* newEnter);
  void ReleaseAndForget(int id);

  std::map<int, PointerEventData> pointers_;
  std::map<int, bool> overUi_;
  uint64_t hook_ = 0;
  bool hooked_ = false;
  bool processing_ = false;  // inside Process: handlers hold references into pointers_
  bool clearPending_ = false;
};

}  // namespace eng
