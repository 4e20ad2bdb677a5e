/*
 * Feeds SDL touch, mouse, wheel and back-key events into an InputState. Handle sorts events by
 * type, turns their positions into bottom-left-origin pixels and reports whether the event was
 * consumed. A finger keeps one slot in fingers_ from its down event to its up event, which links
 * SDL's id to a small one. The conversions ask the window for its size at each event, so a resize
 * needs no notice here.
 */
#include "sdl/input/sdl_input.h"

#include <algorithm>

namespace eng::sdl {

void SdlInput::ConfigureHints() {
  // Touches must not arrive twice (as a touch and as a mouse), nor the mouse as a touch.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

// Leaves 0 by 0 when there is no window; NormalisedToScreen then puts every touch at (0, 0).
void SdlInput::PixelSize(int& w, int& h) const {
  w = h = 0;
  if (window_) SDL_GetWindowSizeInPixels(window_, &w, &h);
}

Vec2 SdlInput::PointToScreen(float x, float y) const {
  if (!window_) return {x, y};
  int pw = 0, ph = 0, ww = 0, wh = 0;
  PixelSize(pw, ph);
  SDL_GetWindowSize(window_, &ww, &wh);
  // High-DPI windows report points; the game works in pixels.
  float sx = ww > 0 ? static_cast<float>(pw) / ww : 1.0f;
  float sy = wh > 0 ? static_cast<float>(ph) / wh : 1.0f;
  // Flips y onto pixel rows: in an 800x600 point window with 1200 pixel rows, y = 0 gives 1199 and
  // y = 599 gives 1199 - 598 * 2 - 2 = 1.
  return {x * sx, static_cast<float>(ph - 1) - y * sy};
}

Vec2 SdlInput::NormalisedToScreen(float nx, float ny) const {
  int pw = 0, ph = 0;
  PixelSize(pw, ph);
  // The last pixel is size - 1: with 1600 columns, nx = 1 lands on 1599, not one past the edge.
  float w = static_cast<float>(std::max(1, pw) - 1), h = static_cast<float>(std::max(1, ph) - 1);
  return {std::clamp(nx, 0.0f, 1.0f) * w, (1.0f - std::clamp(ny, 0.0f, 1.0f)) * h};
}

// Returns -1 for an unknown finger unless create is set. With ids 0 and 1 held, lifting 0 makes
// the next new finger 0 again.
int SdlInput::FingerFor(SDL_FingerID id, bool create) {
  for (const FingerSlot& f : fingers_)
    if (f.sdl == id) return f.id;
  if (!create) return -1;
  // The smallest id not in use, like phones number their fingers.
  int next = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const FingerSlot& f) { return f.id == next; })) ++next;
  fingers_.push_back({id, next});
  return next;
}

void SdlInput::ReleaseFinger(SDL_FingerID id) {
  std::erase_if(fingers_, [&](const FingerSlot& f) { return f.sdl == id; });
}

bool SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_FINGERDOWN: {
      int id = FingerFor(e.tfinger.fingerId, true);
      state_.FingerDown(id, NormalisedToScreen(e.tfinger.x, e.tfinger.y));
      return true;
    }
    case SDL_FINGERMOTION: {
      int id = FingerFor(e.tfinger.fingerId, false);
      if (id >= 0) state_.FingerMove(id, NormalisedToScreen(e.tfinger.x, e.tfinger.y));
      return true;
    }
    case SDL_FINGERUP: {
      int id = FingerFor(e.tfinger.fingerId, false);
      if (id >= 0) state_.FingerUp(id, NormalisedToScreen(e.tfinger.x, e.tfinger.y));
      // Released after the lookup above, which needs the slot to find the id.
      ReleaseFinger(e.tfinger.fingerId);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      state_.set_mousePresent(true);
      state_.MouseMove(PointToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      state_.set_mousePresent(true);
      int b = e.button.button == SDL_BUTTON_LEFT     ? 0
              : e.button.button == SDL_BUTTON_RIGHT  ? 1
              : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                     : -1;
      // The position goes in before the button, so a press lands where the event happened even if
      // no motion came first.
      state_.MouseMove(PointToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      if (b >= 0) state_.MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
      float dx = e.wheel.preciseX, dy = e.wheel.preciseY;
      // A flipped wheel reports negated values; undoing that gives one sign convention.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        dx = -dx;
        dy = -dy;
      }
      state_.MouseWheel({dx, dy});
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      SDL_Scancode sc = e.key.keysym.scancode;
      if (sc != SDL_SCANCODE_AC_BACK && sc != SDL_SCANCODE_ESCAPE) return false;
      // Held-key repeats are consumed without being reported as new presses.
      if (e.key.repeat) return true;
      state_.BackKey(e.type == SDL_KEYDOWN);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace eng::sdl
