#pragma once
// SealJumpGame: the seal chapter's jump step. Dad, baby and mom sit in a
// row; crabs run along it and the child taps a seal to make it jump. A seal
// in the air when a crab passes under it clears it (sparkles, the gauge
// fills by addScore); a seal on the ground is hit (it blinks, a wrong sign,
// "sad"; the gauge keeps what it has). From the first clear after the gauge
// is half full the fever phase runs for good: fever crabs, more often, that
// run to a turning point and back, with a fresh pass check on the way back.
// A full gauge ends the game; the ending's end event calls
// OnEndingAnimationEnded, which completes the step.
//
// The first tap on a seal ends the tutorial and starts the crabs. Clears
// after the gauge is full count nothing. Main thread only.
#include <string>
#include <vector>

#include "eng/anim/vector_clip_controller.h"

#include "eng/core/math.h"
#include "eng/physics/physics.h"
#include "eng/scene/game_object.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "eng/scene/transform.h"
#include "game/chapters/seal/seal.h"
#include "game/core/game_base.h"
#include "game/input/collision_event_once.h"
#include "game/input/interactable_object_controller.h"
#include "game/presentation/smooth_slider.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct SealJumpGameSettings {
  eng::Vec3 leftPosition;
  eng::Vec3 rightPosition;
  eng::Vec3 returnPosition;
  // Seconds between crabs.
  float normalGenTime = 3.0f;
  float feverGenTime = 2.0f;
  // Runs per second: a run lasts 1 / speed seconds.
  float normalSpeed = 0.25f;
  float feverSpeed = 0.4f;
  int maxScore = 10;
  int addScore = 1;
};

class SealJumpGame : public eng::WithSettings<GameBase, SealJumpGameSettings> {
public:
  static constexpr int DAD = 0;
  static constexpr int BABY = 1;
  static constexpr int MOM = 2;
  static constexpr float FINISH_FADE_TIME = 2.0f;
  // Seconds the live crabs take to fade out at the end.
  static constexpr float CRAB_FADE_TIME = 0.5f;
  static constexpr float SCORE_CHARGE_TIME = 0.3f;
  // Where the clear effect goes, and how long it takes.
  static constexpr float CLEAR_EFFECT_Y = -10.0f;
  static constexpr float CLEAR_EFFECT_TIME = 2.0f;

  // Wired by the scene's builder.
  eng::Handle<eng::GameObject> tutorial;
  // DAD, BABY, MOM.
  std::vector<eng::Handle<Seal>> seals;
  eng::Handle<InteractableObjectController> genController;
  // Crabs are created inside its bounds.
  eng::Handle<eng::Collider2D> genArea;
  // Templates, each with a CollisionEventOnce.
  eng::Handle<InteractableObject> normalCrab;
  eng::Handle<InteractableObject> feverCrab;
  // The seals to pass, in the order a crab meets them running right / left.
  std::vector<CollisionEventOnce::ColliderCheck> rightMoveCheckPoints;
  std::vector<CollisionEventOnce::ColliderCheck> leftMoveCheckPoints;
  eng::Handle<eng::Transform> gameClearEffect;
  eng::Handle<eng::GameObject> endingAnimation;
  // The ending's clip: its end calls OnEndingAnimationEnded.
  eng::Handle<eng::VectorClipController> endingClip;
  eng::Handle<SmoothSlider> scoreUI;

  bool isFinishTutorial = false;

  void PlayTutorial();
  void EndTutorial();
  void JumpSeal(int arrIdx);
  // The gauge is at least half full.
  bool IsFeverTime() const;
  // The verdict of a crab passing a seal: on a hit `position` is the crab's,
  // on a clear the seal's.
  void CollisionResultEvent(eng::Vec3 position, eng::Collider2D* targetCollider, bool isCollision);
  void OnEndingAnimationEnded();

  void OnDadSealPressed(const UserInputEventData& data);
  void OnBabySealPressed(const UserInputEventData& data);
  void OnMomSealPressed(const UserInputEventData& data);
  void OnCrabCreated(InteractableObject& crab);
  void OnFullChargedScoreUI();

  void CollectMissingBindings(std::vector<std::string>& missing) const override;

protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  void OnEndingClipStopped(eng::VectorClipController& clip);
  UserInput* SealInput(int idx) const;
  void PlayKey(const char* key) const;
};

}  // namespace nautilo
