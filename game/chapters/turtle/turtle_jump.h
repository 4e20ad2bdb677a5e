#pragma once
// Turtle_Jump: the turtle chapter's leap game. Grandfather, grandmother and
// baby queue on the shore; the child holds the turtle whose turn it is (a
// gauge fills and wraps, the camera closes in) and lets go: the turtle leaps
// at the target under physics, the camera follows at time scale 0.8, and it
// splashes into the sea. The others walk up one place and the next one
// goes. After the baby's landing the transition shows and the step
// completes 3 s after that landing. No score: every leap counts.
//
// TurtleJump: one leaping turtle, on an object with a box collider, a 2D
// rigid body and a UserInput. Its body is kinematic until the launch, so a
// waiting turtle stands (and walks) where the code puts it.
//
// TRAP: a release before the first gauge update still launches with the
// lowest power (never 0: a turtle without impulse may never meet the water
// and the step would never end). The time scale of a flight is put back
// when the step goes away mid-flight. Main thread only.
#include <string>
#include <vector>

#include "eng/core/math.h"
#include "eng/event/event.h"
#include "eng/physics/physics.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "game/core/game_base.h"

namespace eng {
class GameObject;
class KeyframeAnimation;
class Transform;
class VectorClip;
}  // namespace eng

namespace nautilo {

class CameraFollowTarget;
class CameraZoomIn;
class BackGroundMover;
class SmoothSlider;
class SwfSimpleAnimator;
class UserInput;
struct UserInputEventData;

enum class ECUR_TRUTLE : int { NONE = -1, GRAND_FATHER = 0, GRAND_MOTHER = 1, BABY = 2, LENGTH = 3 };

// What an instance of a template inherits (eng/scene/settings.h).
struct TurtleJumpSettings {
  // Impulse at full power.
  float fFlyPower = 50;
};

class TurtleJump : public eng::WithSettings<eng::Component, TurtleJumpSettings> {
public:
  static constexpr float FGUAGE_SPEED = 0.3f;
  // The gauge's fill is spread over this many seconds.
  static constexpr float GUAGE_SMOOTH_TIME = 0.3f;
  static constexpr float FMIN_POWER = 0.3f;
  static constexpr float FMAX_POWER = 1.0f;

  // Wired by the scene.
  eng::Handle<SwfSimpleAnimator> swfAnim;
  eng::Handle<eng::KeyframeAnimation> flyingTurtleAnim;
  eng::Handle<SmoothSlider> guageSlider;
  eng::Handle<eng::Collider2D> floorCollider;
  eng::Handle<CameraZoomIn> camZoomIn;
  // Taken from its own object on creation.
  eng::Handle<UserInput> userInput;
  eng::Handle<eng::Rigidbody2D> rigidbody;

  float CurPower = 0;
  eng::Vec3 OriginalPos{};
  bool IsClikedTurtle = false;
  bool IsMove = false;
  bool IsFly = false;
  bool bDie = false;

  eng::Event<TurtleJump&> onFly{"TurtleJump.onFly"};
  eng::Event<TurtleJump&> onFallOut{"TurtleJump.onFallOut"};
  // The first zoom that changes the view (once for the camera's zoom).
  eng::Event<> onZoomIn{"TurtleJump.onZoomIn"};

  // Start holding: "gauge", the gauge shown (not while held or flying).
  void ActiveGuageSlider();
  // Let go and launch (only while held).
  void InactiveGuageSlider();
  void AutoIncreaseGuage();
  void CheckCollisionWithFloor();

protected:
  void Awake() override;
  void Start() override;
  void Update() override;

private:
  float GaugeValue() const;
  void PlayKey(const char* key) const;
};

class Turtle_Jump : public GameBase {
public:
  static constexpr int IBABY_PLAY_STEP_SOUND_FRAME = 5;
  static constexpr float GAME_START_DELAY = 1.0f;
  static constexpr float FLY_TIME_SCALE = 0.8f;
  static constexpr float FOLLOW_SMOOTH = 3.0f;
  static constexpr float DROP_EFFECT_Y = -1.6f;
  static constexpr float DROP_EFFECT_TIME = 0.5f;
  // From a landing to the next turn (or to the transition after the baby).
  static constexpr float NEXT_TURTLE_DELAY = 2.0f;
  static constexpr float COMPLETE_DELAY = 1.0f;
  static constexpr float TRANSFER_EFFECT_TIME = 2.0f;
  // World units per second of the walk up the queue.
  static constexpr float WALK_SPEED = 1.0f;

  // Wired by the scene.
  std::vector<eng::Handle<TurtleJump>> turtles;
  eng::Handle<eng::GameObject> tutorialObj;
  eng::Handle<UserInput> tutorialUserInput;
  eng::Handle<BackGroundMover> waveBackgroundMover;
  eng::Handle<eng::GameObject> starObj;
  eng::Handle<eng::Transform> flyTargetTransform;
  std::vector<eng::Handle<eng::VectorClip>> dropEffectSwfClips;
  eng::Handle<eng::GameObject> sceneTransferEffect;
  eng::Handle<CameraFollowTarget> camFollow;

  bool bGameStart = false;
  ECUR_TRUTLE eCurTrutle = ECUR_TRUTLE::NONE;

  void initTurtleJump();
  void GameStart();
  void GenerateDropEffect(eng::Vec3 position);
  void MoveTurtle(TurtleJump& turtle, eng::Vec3 target);
  bool IsAllTurtleStopMoving() const;

  void OnClickTutorial(const UserInputEventData& data);
  void OnClickTurtle(const UserInputEventData& data);
  void OnReleaseTurtle(const UserInputEventData& data);
  void OnFly(TurtleJump& turtle);
  void OnFallOut(TurtleJump& turtle);
  void OnZoomIn();
  // Frame changes of the baby's clip: a footstep on frame 5 while it walks.
  void PlayTurtleStepSound(int frame);

  void CollectMissingBindings(std::vector<std::string>& missing) const override;

protected:
  void Start() override;
  void OnDestroy() override;

private:
  // The turtle whose turn it is, when `data` came from its own tap area.
  TurtleJump* TurtleOnTurn(const UserInputEventData& data) const;
  TurtleJump* TurtleAt(int index) const;
  void PlayKey(const char* key) const;
  bool flying_ = false;
};

}  // namespace nautilo
