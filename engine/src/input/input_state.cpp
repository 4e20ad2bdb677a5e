#include "eng/input/input.h"

#include <algorithm>

#include "eng/core/error.h"

namespace eng {

namespace {
InputState g_default;
InputState* g_current = nullptr;
}  // namespace

InputState& InputState::Current() { return g_current ? *g_current : g_default; }
void InputState::SetCurrent(InputState* state) { g_current = state; }

Touch Input::GetTouch(int index) {
  const auto& t = InputState::Current().touches();
  if (index < 0 || index >= static_cast<int>(t.size()))
    throw ArgumentError("Input::GetTouch(" + std::to_string(index) + "): there are " + std::to_string(t.size()) +
                        " touches this frame; check touchCount first");
  return t[static_cast<size_t>(index)];
}

void InputState::FingerDown(int id, Vec2 p) { queue_.push_back({Kind::Down, id, p}); }
void InputState::FingerMove(int id, Vec2 p) { queue_.push_back({Kind::Move, id, p}); }
void InputState::FingerUp(int id, Vec2 p) { queue_.push_back({Kind::Up, id, p}); }
void InputState::FingerCancel(int id) { queue_.push_back({Kind::Cancel, id, {}}); }
void InputState::MouseMove(Vec2 p) { queue_.push_back({Kind::MouseMove, 0, p}); }
void InputState::MouseButton(int button, bool down) {
  if (button < 0 || button > 2) return;  // only the three main buttons are tracked
  queue_.push_back({down ? Kind::MouseDown : Kind::MouseUp, button, {}});
}
void InputState::MouseWheel(Vec2 delta) { queue_.push_back({Kind::Wheel, 0, delta}); }
void InputState::BackKey(bool down) { queue_.push_back({down ? Kind::BackDown : Kind::BackUp, 0, {}}); }

void InputState::CancelAll() {
  for (const Finger& f : fingers_) queue_.push_back({Kind::Cancel, f.touch.fingerId, {}});
  for (int b = 0; b < 3; ++b)
    if (buttons_[b]) queue_.push_back({Kind::MouseUp, b, {}});
}

void InputState::Reset() {
  queue_.clear();
  fingers_.clear();
  touches_.clear();
  mousePosition_ = {};
  for (int b = 0; b < 3; ++b) buttons_[b] = buttonsDown_[b] = buttonsUp_[b] = false;
  wheel_ = {};
  backHeld_ = backDown_ = backUp_ = false;
}

InputState::Finger* InputState::FindFinger(int id) {
  for (Finger& f : fingers_)
    if (f.touch.fingerId == id) return &f;
  return nullptr;
}

bool InputState::MoveFinger(Finger& f, Vec2 to, double now) {
  TouchPhase ph = f.touch.phase;
  if (ph == TouchPhase::Began || ph == TouchPhase::Ended || ph == TouchPhase::Canceled) return false;
  Vec2 d = to - f.touch.position;
  if (d == Vec2{}) return true;
  f.touch.deltaPosition += d;
  f.touch.position = to;
  f.touch.phase = TouchPhase::Moved;
  if (!f.movedThisFrame) f.touch.deltaTime = static_cast<float>(now - f.lastChange);
  f.lastChange = now;
  f.movedThisFrame = true;
  return true;
}

void InputState::NewFrame(double now) {
  // Age last frame's state: finished touches go, the rest stand still until
  // an event says otherwise.
  std::erase_if(fingers_, [](const Finger& f) {
    return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
  });
  for (Finger& f : fingers_) {
    f.touch.phase = TouchPhase::Stationary;
    f.touch.deltaPosition = {};
    f.movedThisFrame = false;
  }
  for (int b = 0; b < 3; ++b) buttonsDown_[b] = buttonsUp_[b] = false;
  wheel_ = {};
  backDown_ = backUp_ = false;

  // Apply queued events in order. A finger, button or key changes state at
  // most once per frame; the first event that would change it a second time
  // (a release in the press frame, a press in the release frame) waits, with
  // everything queued after it, for the next frame. So every press is seen.
  while (!queue_.empty()) {
    const Event e = queue_.front();
    bool defer = false;
    switch (e.kind) {
      case Kind::Down: {
        if (Finger* held = FindFinger(e.id)) {
          // A second press of a finger that is still down (platforms send
          // them) moves it. Had it waited for the finger to go, it would hold
          // every later event forever. One that ended this frame waits for
          // it to be gone and then begins a new touch.
          if (!MoveFinger(*held, e.value, now)) defer = true;
          break;
        }
        Finger f;
        f.touch.fingerId = e.id;
        f.touch.position = f.touch.rawPosition = e.value;
        f.touch.phase = TouchPhase::Began;
        f.touch.deltaTime = 0;
        f.lastChange = now;
        f.movedThisFrame = true;
        fingers_.push_back(f);
        break;
      }
      case Kind::Move: {
        Finger* f = FindFinger(e.id);
        if (!f) break;  // a move of a finger we never saw go down
        if (!MoveFinger(*f, e.value, now)) defer = true;
        break;
      }
      case Kind::Up:
      case Kind::Cancel: {
        Finger* f = FindFinger(e.id);
        if (!f) break;
        TouchPhase ph = f->touch.phase;
        if (ph == TouchPhase::Began || ph == TouchPhase::Ended || ph == TouchPhase::Canceled) {
          defer = true;
          break;
        }
        if (e.kind == Kind::Up && !(e.value == f->touch.position)) {
          f->touch.deltaPosition += e.value - f->touch.position;
          f->touch.position = e.value;
        }
        f->touch.phase = e.kind == Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        if (!f->movedThisFrame) f->touch.deltaTime = static_cast<float>(now - f->lastChange);
        f->lastChange = now;
        f->movedThisFrame = true;
        break;
      }
      case Kind::MouseMove:
        mousePosition_ = e.value;
        break;
      case Kind::MouseDown:
        if (buttons_[e.id]) break;
        if (buttonsUp_[e.id]) {
          defer = true;
          break;
        }
        buttons_[e.id] = true;
        buttonsDown_[e.id] = true;
        break;
      case Kind::MouseUp:
        if (!buttons_[e.id]) break;
        if (buttonsDown_[e.id]) {
          defer = true;
          break;
        }
        buttons_[e.id] = false;
        buttonsUp_[e.id] = true;
        break;
      case Kind::Wheel:
        wheel_ += e.value;
        break;
      case Kind::BackDown:
        if (backHeld_) break;
        if (backUp_) {
          defer = true;
          break;
        }
        backHeld_ = backDown_ = true;
        break;
      case Kind::BackUp:
        if (!backHeld_) break;
        if (backDown_) {
          defer = true;
          break;
        }
        backHeld_ = false;
        backUp_ = true;
        break;
    }
    if (defer) break;
    queue_.pop_front();
  }

  touches_.clear();
  for (const Finger& f : fingers_) touches_.push_back(f.touch);
}

bool InputState::GetMouseButton(int b) const { return b >= 0 && b < 3 && buttons_[b]; }
bool InputState::GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && buttonsDown_[b]; }
bool InputState::GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && buttonsUp_[b]; }

}  // namespace eng
