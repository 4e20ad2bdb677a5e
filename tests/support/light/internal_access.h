#pragma once
// Tests' and benchmarks' way into engine internals that game code cannot
// reach: a World's frame phases one at a time and the time state. The engine
// names this type a friend and never defines it; only tests/ and bench/
// include this header.
#include "eng/core/time.h"
#include "eng/scene/world.h"

namespace eng {

struct InternalAccess {
  static TimeState& TimeStateOf() { return Time::state(); }
  static void RunStartPhase(World& world) { world.RunStartPhase(); }
  static void DispatchUpdate(World& world) { world.DispatchUpdate(); }
};

}  // namespace eng
