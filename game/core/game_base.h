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
#include <functional>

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

private:
  bool isComplete_ = false;
  bool completeCalled_ = false;
};

}  // namespace nautilo
