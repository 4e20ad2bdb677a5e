#pragma once
// DataInitializer: the one-time start-up step, carried by the entry scene.
// The first one created in a run writes the native identifiers from the
// build settings, sets the frame rate, chooses the language (creating the
// game manager) and reserves the tween pools; every later one (the entry
// scene loaded again) does nothing. A run that starts at another scene
// (--start-scene) calls Initialize itself, so it starts up the same way.
// Not a manager: it has no state beyond the run-wide `initialized` flag.
// Main thread only.
#include "eng/scene/component.h"
#include "game/core/run_long.h"

namespace nautilo {

class DataInitializer : public eng::Component {
public:
  DataInitializer() { wantsUpdates_ = false; }

  // Set by the first DataInitializer of the run.
  static inline RunLong<bool> initialized{false};
  static constexpr int targetFrame = 30;
  // Room reserved up front in the tween pools.
  static constexpr int kTweenCapacity = 1250;
  static constexpr int kSequenceCapacity = 312;

  // The start-up itself; once a run (later calls do nothing).
  static void Initialize();

protected:
  void Awake() override;
};

}  // namespace nautilo
