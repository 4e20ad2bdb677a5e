#pragma once
// GameBase: one step of a chapter scene (a mini-game or a cut-scene), on a
// scene object of its own whose subtree holds everything the step shows.
// Activate makes that object active (the step's own start-up then runs as
// any component's would), DeActivate inactive; Complete reports the step
// done to its GameController.
//
// Complete counts once per activation: a second call before the next
// Activate (a double tap on a last button, a clip that wraps again) is
// ignored with a warning, so the chain never advances twice. IsComplete is a
// plain flag a step may also set and clear itself; the guard does not read it.
// Overrides of Activate call GameBase::Activate. Main thread only.
//
// CollectMissingBindings names what the scene builder had to wire and did
// not (a reference into the scene, an end event the step waits for): the
// GameController refuses to start a scene with any, since such a step would
// wait forever.
#include <functional>
#include <string>
#include <vector>

#include "eng/scene/component.h"

namespace nautilo {

class GameBase : public eng::Component {
public:
  // Called when the step completes; its GameController sets it.
  std::function<void()> complete;

  bool IsComplete() const { return isComplete_; }
  void set_IsComplete(bool value) { isComplete_ = value; }

  virtual void Activate();
  virtual void DeActivate();
  // Sets IsComplete, then calls `complete` (once per activation).
  void Complete();

  // Appends the name of each binding the step needs and lacks.
  virtual void CollectMissingBindings(std::vector<std::string>& missing) const { (void)missing; }

protected:
  // For CollectMissingBindings: appends `name` when `bound` is false.
  static void Require(std::vector<std::string>& missing, bool bound, const char* name) {
    if (!bound) missing.emplace_back(name);
  }

private:
  bool isComplete_ = false;
  bool completeCalled_ = false;
};

}  // namespace nautilo
