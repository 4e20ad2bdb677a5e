#pragma once
// Roulette: the lobby's content carousel. Only its remembered position lives
// here for now: the scene registry writes it when a chapter is played, so the
// lobby opens on the chapter the child was last in.
#include "game/core/run_long.h"

namespace nautilo {

class Roulette {
public:
  // The carousel's remembered middle content (a chapter's EGameType value - 2).
  static inline RunLong<int> lastContentsIdx{0};
};

}  // namespace nautilo
