#pragma once
// AdventureSubmarineGame: the voyage. The child steers the submarine with a
// finger (the finger's offset kept, the submarine kept SUBMARINE_PADDING
// inside the visible edges); an animal drifts in after a random pause, and
// touching it with the submarine is meeting it: a bling, its icon lit, its
// name said, then the step completes and the window cut-scene shows it. An
// animal that drifts by unmet is replaced after a new pause. With every
// animal met, the finale: the sea stops, the scene's finale objects show,
// "done" and "haha", and TRANSITION_TIME seconds later the scene ends.
//
// The met animal goes to the window through the preference
// "adverntureMetAnimal" (empty at the start of each visit).
// The limits use the camera's own aspect, so a boxed viewport (4:3, 21:9)
// keeps the submarine inside what is drawn, not inside the screen.
// Main thread only.
#include <memory>
#include <vector>

#include "eng/core/math.h"
#include "eng/physics/physics.h"
#include "eng/scene/game_object.h"
#include "eng/scene/object.h"
#include "eng/task/task.h"
#include "game/chapters/adventure/adventure_parts.h"
#include "game/core/game_base.h"
#include "game/input/pointer_info.h"
#include "game/input/user_input.h"
#include "game/presentation/background_mover.h"

namespace nautilo {

class AdventureSubmarineGame : public GameBase {
public:
  static constexpr float TRANSITION_TIME = 3.0f;
  static constexpr float SUBMARINE_PADDING = 1.1f;

  eng::Handle<Submarine> submarine;
  eng::Handle<AnimalAppear> animalAppear;
  float meetDelayMin = 1, meetDelayMax = 2;
  eng::Handle<eng::Collider2D> failCollider;
  eng::Handle<AdventurePanel> foundUI;
  eng::Handle<eng::GameObject> guideUI;
  eng::Handle<eng::GameObject> hideSeaweed, showSeaweed, finishAnimation;
  std::vector<eng::Handle<BackGroundMover>> backgroundMovers;

  std::shared_ptr<PointerActionInfo> currentDragPointer;
  eng::Vec2 submarinePointerOffset;
  float limitXMin = 0, limitXMax = 0, limitYMin = 0, limitYMax = 0;

  // Whether the finale has begun (the scene is on its way out).
  bool IsFinishing() const { return finishing_; }

  void OnSubmarinePressed(const UserInputEventData& data);
  void OnSubmarineReleased(const UserInputEventData& data);
  void CollectMissingBindings(std::vector<std::string>& missing) const override;

protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

private:
  eng::Task CPlay();
  eng::Task CMeet();
  void SetMovers(bool on);
  void PlayKey(const std::string& key) const;
  void StopKey(const std::string& key) const;

  bool meeting_ = false;
  bool finishing_ = false;
};

}  // namespace nautilo
