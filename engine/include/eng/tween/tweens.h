#pragma once
// Tweens: the process-wide tween manager, reached statically. It owns every
// tween and sequence in preallocated pools, updates them once per frame and
// answers control calls by tag, by id or for all.
//
// Install it on the engine once (the app does; tests do it on their Engine):
//   eng::InstallTweens(engine);   // Animate phase, order 100
// Timing: a tween made in frame N starts (captures its start value) in frame
// N's tween phase and advances by each later frame's game time; game time is
// frozen at time scale 0, real time (SetUpdate(true)) is not.
// Containment: an exception thrown by a tween's callback, getter or setter is
// logged as an error naming the tween's target, and ends that tween only
// (its root sequence if nested). A tween whose target (or tag object) was
// destroyed ends silently: no callback, no log.
// Capacity: SetCapacity reserves room up front; steady-state updates allocate
// nothing. Going beyond the reserve works (the pools grow) and logs one warning.
// Control by tag or id acts on top-level tweens and sequences only; tweens
// inside a sequence belong to it. Main thread only.
#include "eng/tween/tween_handle.h"
#include "eng/tween/tween_tag.h"

namespace eng {

class Engine;

class Tweens {
public:
  Tweens() = delete;

  // Reserves room for this many live tweens (nested ones included) and
  // sequences. Never shrinks; may be called again to grow.
  static void SetCapacity(int tweens, int sequences);

  // Each returns how many tweens it acted on. complete: jump to the end
  // first (end values, OnComplete).
  static int Kill(const TweenTag& tag, bool complete = false);
  static int Kill(const TweenId& id, bool complete = false);
  static int KillAll(bool complete = false);
  static int Complete(const TweenTag& tag, bool withCallbacks = false);
  static int Complete(const TweenId& id, bool withCallbacks = false);
  static int CompleteAll(bool withCallbacks = false);
  static int Pause(const TweenTag& tag);
  static int Pause(const TweenId& id);
  static int PauseAll();
  static int Play(const TweenTag& tag);
  static int Play(const TweenId& id);
  static int PlayAll();
  static int TogglePause(const TweenTag& tag);
  static int TogglePause(const TweenId& id);
  static int Restart(const TweenTag& tag, bool includeDelay = true);
  static int Restart(const TweenId& id, bool includeDelay = true);

  // True while a tween with this tag is active and not complete (paused ones
  // count unless onlyPlaying).
  static bool IsTweening(const TweenTag& tag, bool onlyPlaying = false);
  static bool IsTweening(const TweenId& id, bool onlyPlaying = false);

  // Live top-level and nested tweens (sequences not counted), and live sequences.
  static int TweenCount();
  static int SequenceCount();

  struct Stats {
    int reservedTweens = 0, reservedSequences = 0;
    int liveTweens = 0, liveSequences = 0;
    int poolNodes = 0, poolItems = 0;  // slots allocated in the pools
    bool overCapacity = false;         // the one warning was logged
  };
  static Stats GetStats();

  // One update: what the installed hook calls each frame with
  // Time::deltaTime() and Time::unscaledDeltaTime().
  static void Update(float deltaTime, float unscaledDeltaTime);

  // Drops every tween at once without any callback (engine start and shutdown).
  static void Clear();
};

// Adds the tween update to the engine's Animate phase at order 100 and
// clears all tweens on install and at the engine's shutdown (handles held
// from a previous engine would otherwise resolve in the new world).
void InstallTweens(Engine& engine);

}  // namespace eng
