#pragma once
// GameController: runs the steps of one chapter scene, one at a time. On its
// first frame it wires each step's `complete`, deactivates every step and
// activates `firstGame` (the first of `games` when left empty). When a step
// completes the next one is activated; after the last one the scene
// registry moves on (GameSceneController::CompleteGame with the active
// scene's name), and the last step stays active until the scene goes.
// Builders set `games` and `firstGame` before the first frame and build the
// steps inactive. A step that lacks a binding (GameBase::
// CollectMissingBindings) stops the scene from starting: an error names the
// step and each binding, and no step is activated. One per chapter scene;
// main thread only.
#include <string>
#include <vector>

#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "game/core/game_base.h"

namespace nautilo {

class GameController : public eng::Component {
public:
  GameController() { wantsUpdates_ = false; }

  // The steps in playing order.
  std::vector<eng::Handle<GameBase>> games;
  // The step to start with.
  eng::Handle<GameBase> firstGame;

  void OnGameCompleted(GameBase* game);
  // "" when every step has its bindings, else one line naming them.
  std::string MissingBindings() const;

protected:
  void Start() override;

private:
  void Begin(GameBase& step);
};

}  // namespace nautilo
