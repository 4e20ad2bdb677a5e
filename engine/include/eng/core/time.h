#pragma once
// Game time and real time as the frame loop sees them. Read through the
// static accessors (the one engine of the process owns the state).
//   deltaTime     scaled by timeScale; 0 while timeScale is 0
//   unscaledDeltaTime, realtimeSinceStartup: unscaled
// Written only by the frame driver (and by timeScale/targetFrameRate setters).
namespace eng {

class Engine;
struct InternalAccess;

struct TimeState {
  float delta = 0, unscaledDelta = 0, timeScale = 1, fixedDelta = 0.02f, maxDelta = 1.0f / 3.0f;
  double time = 0, realtime = 0, fixedTime = 0;
  int frameCount = 0, targetFrameRate = 30;
};

class Time {
public:
  static float deltaTime() { return s_.delta; }
  static float unscaledDeltaTime() { return s_.unscaledDelta; }
  static float time() { return static_cast<float>(s_.time); }
  static double timeAsDouble() { return s_.time; }
  static float unscaledTime() { return static_cast<float>(s_.realtime); }
  static float realtimeSinceStartup() { return static_cast<float>(s_.realtime); }
  static double realtimeAsDouble() { return s_.realtime; }
  static int frameCount() { return s_.frameCount; }
  static float timeScale() { return s_.timeScale; }
  static void setTimeScale(float scale) { s_.timeScale = scale < 0 ? 0 : scale; }
  static float fixedDeltaTime() { return s_.fixedDelta; }
  static int targetFrameRate() { return s_.targetFrameRate; }
  static void setTargetFrameRate(int fps) { s_.targetFrameRate = fps; }
  // Largest game-time step one frame may take (after a stall).
  static float maximumDeltaTime() { return s_.maxDelta; }

  using State = TimeState;

private:
  friend class Engine;           // the frame driver writes the state
  friend struct InternalAccess;  // tests and benchmarks only
  static State& state() { return s_; }
  static inline State s_{};
};

}  // namespace eng
