#pragma once
// What game tests share: resetting the state that lives for a whole run
// (static fields, singleton instances, static events) so each test starts a
// fresh run, and a component that runs a function inside a frame.
// Header only: include it from game tests, which link the game.
#include <functional>

#include "eng/core/time.h"
#include "eng/scene/component.h"
#include "game/audio/audio_controller.h"
#include "game/audio/sound_manager.h"
#include "game/core/data_initializer.h"
#include "game/core/game_manager.h"
#include "game/core/resource_manager.h"
#include "game/core/sorting_layers.h"
#include "game/core/util.h"
#include "game/input/input_controller.h"
#include "game/input/user_input_controller.h"
#include "game/ui/popup_controller.h"

namespace testing_support {

// Resets every run-long static of the game. Add new statics here, not in
// one fixture: a static left over from an earlier test leaks into the next.
// Singleton instances need no reset: their handles from an earlier test's
// World never resolve in the next one.
inline void ResetGameRun() {
  using namespace nautilo;
  RegisterSortingLayers();  // tests that build an Engine by hand have no HeadlessApp to do it
  GameManager::Language = ELanguage::Korean;
  GameManager::IsPause = false;
  GameManager::ApplicationQuit = false;
  GameManager::onLanguageChanged.Clear();
  GameManager::onPaused.Clear();
  GameManager::onResumed.Clear();
  DataInitializer::initialized = false;
  Util::internetConnection = false;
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
