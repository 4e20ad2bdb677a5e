#pragma once
// What game tests share: resetting the state that lives for a whole run
// (static fields, singleton instances, static events) so each test starts a
// fresh run, a scope that gives one test its own run, and a component that runs
// a function inside a frame.
// Header only: include it from game tests, which link the game.
#include <functional>
#include <memory>

#include "eng/core/device.h"
#include "eng/core/time.h"
#include "eng/prefs/memory_preferences.h"
#include "eng/prefs/prefs.h"
#include "eng/scene/component.h"
#include "game/core/run_long.h"
#include "game/core/sorting_layers.h"
#include "support/headless/headless_app.h"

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

// Headless options for a test that starts a fresh run: the run-long state
// is reset first, before the app exists, since its first frame may reach a
// manager.
inline HeadlessOptions FreshRunOptions(bool pixels, int width = 1280, int height = 720) {
  ResetGameRun();
  HeadlessOptions o;
  o.pixels = pixels;
  o.width = width;
  o.height = height;
  return o;
}

// One test's run: memory preferences and a copy of the device facts
// (both restored afterwards), and the run-long statics reset on both ends.
class RunScope {
public:
  RunScope()
      : previousPrefs_(eng::Preferences::Install(std::make_unique<eng::MemoryPreferences>())),
        previousDevice_(eng::DeviceFacts::Current()) {
    ResetGameRun();
  }
  ~RunScope() {
    ResetGameRun();
    eng::DeviceFacts::Current() = previousDevice_;
    eng::Preferences::Install(std::move(previousPrefs_));
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

private:
  std::unique_ptr<eng::Preferences> previousPrefs_;
  eng::DeviceFacts previousDevice_;
};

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
