#pragma once
// BackKey: turns the device's back key (Escape on desktop) into the action
// of the front-most screen that registered one. Each enabled BackKey
// registers its object with its `action`; registrations stack, and a
// release of the key runs the newest one whose object still exists and is
// active in the scene, and nothing else, however many BackKeys are enabled.
// An opened popup that carries a BackKey therefore takes the key from the
// screen below it. While GameManager::ApplicationQuit is set the key does
// nothing.
//
// Disabling removes the object's registrations, but only while the object
// itself is marked active: an object switched off directly keeps its
// registration (skipped while inactive, in force again when it comes back).
// The registrations are static and live for the run. Main thread only.
#include <functional>
#include <vector>

#include "eng/event/event.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "game/core/run_long.h"

namespace eng {
class GameObject;
}

namespace nautilo {

struct BackKeyConfiguration {
  eng::Handle<eng::GameObject> origin;
  std::function<void()> action;
};

class BackKey : public eng::Component {
public:
  // What the key does while this object is the front-most registered one.
  eng::Event<> action{"BackKey.action"};

  // The registrations, oldest first.
  static inline RunLong<std::vector<BackKeyConfiguration>> backKeys;

  static void AddBackKeyFunction(eng::GameObject* origin, std::function<void()> function);
  // Removes, newest first, every registration of `origin` while `origin` is
  // marked active itself.
  static void RemoveBackKey(eng::GameObject* origin);
  // Runs the front-most registration's action (what a release of the key
  // does); false when none could act.
  static bool HandleBackKey();
  // Forgets every registration (a fresh run: tests).
  static void Reset();

protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

private:
  // The frame whose release was handled: one action per release.
  static inline RunLong<int> handledFrame_{-1};
};

}  // namespace nautilo
