#pragma once
// Turns SDL events into InputState events: touches with small reusable
// finger ids, the mouse (ignoring events SDL synthesised from touches), the
// wheel and the back key (Android back, Escape). Converts window points to
// output pixels with the origin at the bottom-left. Private to the engine's
// SDL backends; main thread only.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "eng/input/input.h"

namespace eng::sdl {

class SdlInput {
public:
  explicit SdlInput(InputState& state) : state_(state) {}
  // Window for coordinate conversion (nullptr: points are pixels already).
  void SetWindow(SDL_Window* window) { window_ = window; }
  // True when the event was an input event (consumed).
  bool Handle(const SDL_Event& e);
  // Switches off touch<->mouse synthesis; call before SDL video starts.
  static void ConfigureHints();

private:
  Vec2 PointToScreen(float x, float y) const;
  Vec2 NormalisedToScreen(float nx, float ny) const;
  void PixelSize(int& w, int& h) const;
  int FingerFor(SDL_FingerID id, bool create);
  void ReleaseFinger(SDL_FingerID id);

  InputState& state_;
  SDL_Window* window_ = nullptr;
  struct FingerSlot {
    SDL_FingerID sdl;
    int id;
  };
  std::vector<FingerSlot> fingers_;
};

}  // namespace eng::sdl
