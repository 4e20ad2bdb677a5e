#pragma once
// TeethGame: a reusable tooth-cleaning game. On its first frame the spawner
// (the InteractableObjectController on the same object) creates germCount
// germs at random points of the tooth area (`germMoveRange`), from the germ
// templates in turn, each with germHealth health; they wander by their own
// Mover_Teeth. Any tap on the area swings the hammer at the finger (and
// raises onHammerAction); each germ the tap touches loses one health and
// fades with it (its skeleton's alpha is its health rate); a germ without
// health is destroyed, and when the last one is gone onComplete is raised.
//
// Germs have no lifetime: the spawner's is switched off on creation, so no
// germ expires and no game completes without the child.
// The hammer is inactive between swings; a tap during a swing restarts it
// at the new point. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "eng/anim/skeleton_animation.h"
#include "eng/physics/physics.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"
#include "game/input/user_input.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct TeethGameSettings {
  int germCount = 15;
  // Touches needed per germ.
  int germHealth = 2;
  // The hammer's swing animation.
  std::string hammerAnimName = "2";
};

class TeethGame : public eng::WithSettings<eng::Component, TeethGameSettings> {
public:
  TeethGame() { wantsUpdates_ = false; }

  // Raised when the last germ is gone.
  std::function<void()> onComplete;
  // Raised on every swing.
  std::function<void()> onHammerAction;

  // Wired by the scene's builder.
  // Germ looks (template roots with an InteractableObject), used in turn.
  std::vector<eng::Handle<InteractableObject>> germTemplates;
  // The tooth area; it carries the UserInput that receives the taps.
  eng::Handle<eng::Collider2D> germMoveRange;
  // Inactive between swings; its parent is moved to the tap point.
  eng::Handle<eng::SkeletonAnimation> hammer;

  InteractableObjectController* InteractableController() const { return _interactableController.get(); }

  // Swings the hammer at the world point.
  void SwingHammer(eng::Vec2 at);

  void OnAreaPressed(const UserInputEventData& data);
  void OnGermTouched(InteractableObject& germ);
  void OnGermDie(InteractableObject& germ);
  void OnGermDestroyed(InteractableObject& germ);

protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  void OnHammerCompleted(eng::SkeletonAnimation& skeleton, const std::string& name);

  eng::Handle<InteractableObjectController> _interactableController;
  eng::Handle<UserInput> input;
};

}  // namespace nautilo
