#pragma once
// What game tests share: a fresh run of the game for each test, and a
// component that runs a function inside a frame.
// Header only: include it from game tests, which link the game.
#include <functional>

#include "eng/core/time.h"
#include "eng/scene/component.h"
#include "game/core/run_long.h"
#include "game/core/sorting_layers.h"

namespace testing_support {

// Starts a fresh run: every run-long value of the game and its content
// (static fields, singleton slots, static events, caches; each a RunLong,
// which registers itself) back to its initial value, and the engine's time
// scale back to 1. There is no list here to keep up to date.
inline void ResetGameRun() {
  nautilo::RegisterSortingLayers();  // tests that build an Engine by hand have no HeadlessApp to do it
  nautilo::GameRun::Restart();
  eng::Time::setTimeScale(1);
}

// Runs `once` from its Update in the next frame, so a test can act inside a
// frame (where the engine contains what it throws).
class FrameHook : public eng::Component {
public:
  std::function<void()> once;

protected:
  void Update() override {
    if (!once) return;
    std::function<void()> fn = std::move(once);
    once = nullptr;
    fn();
  }
};

}  // namespace testing_support
