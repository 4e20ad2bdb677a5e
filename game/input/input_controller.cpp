#include "game/input/input_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "eng/core/time.h"
#include "eng/input/input.h"
#include "eng/ui/event_system.h"

namespace nautilo {

namespace {

// The smallest positive float: any movement or wheel turn at all.
constexpr float kTiny = std::numeric_limits<float>::denorm_min();

std::shared_ptr<TouchInfo> FindTouch(const std::vector<std::shared_ptr<TouchInfo>>& touches, int fingerId) {
  for (const auto& r : touches)
    if (r->touchId == fingerId) return r;
  return nullptr;
}

void Forget(std::vector<std::shared_ptr<TouchInfo>>& touches, const TouchInfo* record) {
  auto it = std::find_if(touches.begin(), touches.end(), [&](const auto& r) { return r.get() == record; });
  if (it != touches.end()) touches.erase(it);
}

}  // namespace

void InputController::OnCreate() {
  if (eng::Input::mousePresent()) {
    const eng::Vec2 mouse = eng::Input::mousePosition().xy();
    basicMouseInfo = std::make_shared<MouseCursorInfo>();
    basicMouseInfo->currentPosition = mouse;
    for (int id = 0; id < trackMouseButtons; ++id) {
      auto b = std::make_shared<MouseButtonInfo>();
      b->currentPosition = mouse;
      b->mouseButtonId = id;
      m_MouseInfo.push_back(std::move(b));
    }
  }
}

void InputController::OnEnable() { _resyncTouches = true; }

void InputController::Update() {
  const float now = eng::Time::realtimeSinceStartup();
  if (basicMouseInfo) UpdateMouse(now);
  if (Running()) UpdateTouches(now);
}

void InputController::UpdateMouse(float now) {
  MouseCursorInfo& c = *basicMouseInfo;
  c.previousPosition = c.currentPosition;
  c.currentPosition = eng::Input::mousePosition().xy();
  c.delta = c.currentPosition - c.previousPosition;
  _mouseButtonPressedThisFrame = false;
  const float moved = c.delta.SqrLength();
  _mouseMovedOnThisFrame = moved >= kTiny;
  if (moved > kTiny) mouseMoved.Invoke(c);

  for (size_t i = 0; i < m_MouseInfo.size() && Running(); ++i) {
    // Held locally: a handler cannot free the record under this loop.
    const std::shared_ptr<MouseButtonInfo> hold = m_MouseInfo[i];
    MouseButtonInfo& b = *hold;
    b.delta = c.delta;
    b.previousPosition = c.previousPosition;
    b.currentPosition = c.currentPosition;
    const int id = static_cast<int>(i);
    if (eng::Input::GetMouseButton(id)) {
      if (!b.isDown) {
        _mouseButtonPressedThisFrame = true;
        b.isDown = true;
        b.ResetPress(c.currentPosition, now, eng::EventSystem::IsPointerOverUI(-1 - id));
        pressed.Invoke(b);  // no movement counts in the press frame
        continue;
      }
      const float m = b.delta.Length();
      b.totalMovement += m;
      // On the accumulated movement: once past the threshold every held
      // frame is a drag frame, moved or not.
      if (b.totalMovement > dragThresholdMouse) DragFrame(b, b.isDrag, m > flickThreshold);
      else CheckHold(b, now);
    } else if (b.isDown) {
      b.isDown = false;
      Release(b, now);  // the flags stay until the next press
    }
  }

  if (!Running()) return;
  const float axis = eng::Input::mouseScrollDelta().y;
  if (std::abs(axis) > kTiny) spunWheel.Invoke(WheelInfo{axis * mouseWheelSensitivity});
}

void InputController::UpdateTouches(float now) {
  _touchPressedThisFrame = false;
  if (_resyncTouches) {
    _resyncTouches = false;
    ReleaseStaleTouches();
  }
  for (int i = 0; i < eng::Input::touchCount() && Running(); ++i) {
    const eng::Touch t = eng::Input::GetTouch(i);
    std::shared_ptr<TouchInfo> record = FindTouch(m_Touches, t.fingerId);
    const bool fresh = record == nullptr;
    if (fresh) {
      record = std::make_shared<TouchInfo>();
      record->touchId = t.fingerId;
      m_Touches.push_back(record);
    }
    TouchInfo& r = *record;
    if (fresh || t.phase == eng::TouchPhase::Began) {
      // A began phase is always a new press, even on a record whose end was
      // never seen: no old start time, movement or hold may leak into it.
      r.ResetPress(t.position, now, eng::EventSystem::IsPointerOverUI(t.fingerId));
      r.currentPosition = r.previousPosition = t.position;
      r.delta = {};
    }
    switch (t.phase) {
      case eng::TouchPhase::Began:
        _touchPressedThisFrame = true;
        pressed.Invoke(r);
        break;
      case eng::TouchPhase::Moved: {
        const bool wasDrag = r.isDrag;
        MoveFinger(r, t);
        if (r.totalMovement >= dragThresholdTouch)
          DragFrame(r, wasDrag, r.delta.SqrLength() > flickThreshold * flickThreshold);
        else CheckHold(r, now);
        break;
      }
      case eng::TouchPhase::Stationary:
        MoveFinger(r, t);
        CheckHold(r, now);
        r.flickVelocity = {};
        break;
      case eng::TouchPhase::Ended:
      case eng::TouchPhase::Canceled:
        MoveFinger(r, t);
        Forget(m_Touches, &r);
        Release(r, now);
        break;
    }
  }
  if (Running() && m_Touches.size() >= 2 && (m_Touches[0]->isDrag || m_Touches[1]->isDrag))
    pinched.Invoke(PinchInfo{m_Touches[0], m_Touches[1]});
}

void InputController::ReleaseStaleTouches() {
  // While the controller did not run, ends were never seen. A finger the
  // engine no longer reports, or reports as going down afresh, belongs to a
  // press that is over: let every holder go before anything new happens.
  const std::vector<eng::Touch>& down = eng::Input::touches();
  std::vector<std::shared_ptr<TouchInfo>> stale;
  for (const auto& r : m_Touches) {
    auto it = std::find_if(down.begin(), down.end(), [&](const eng::Touch& t) { return t.fingerId == r->touchId; });
    if (it == down.end() || it->phase == eng::TouchPhase::Began) stale.push_back(r);
  }
  for (const auto& r : stale) {
    if (!Running()) {
      _resyncTouches = true;
      return;
    }
    Forget(m_Touches, r.get());
    released.Invoke(*r);
  }
}

void InputController::MoveFinger(TouchInfo& r, const eng::Touch& t) {
  r.previousPosition = r.currentPosition;
  r.currentPosition = t.position;
  r.delta = t.deltaPosition;
  r.totalMovement += t.deltaPosition.Length();
}

void InputController::CheckHold(PointerActionInfo& r, float now) {
  if (r.isHold || r.isDrag || now - r.startTime < holdTime) return;
  r.isHold = true;
  startedHold.Invoke(r);
}

void InputController::DragFrame(PointerActionInfo& r, bool wasDrag, bool fast) {
  r.isDrag = true;
  if (r.isHold) {
    r.isHold = false;
    r.wasHold = true;
  }
  if (!wasDrag) startedDrag.Invoke(r);
  dragged.Invoke(r);
  // After dragged: its handlers see the previous drag frame's value.
  constexpr float keep = 1.0f - k_FlickAccumulationFactor;
  r.flickVelocity = fast ? r.flickVelocity * keep + r.delta * k_FlickAccumulationFactor : eng::Vec2{};
}

void InputController::Release(PointerActionInfo& r, float now) {
  if (!r.isDrag && now - r.startTime < tapTime) tapped.Invoke(r);
  released.Invoke(r);
}

}  // namespace nautilo
