#pragma once
// Crab_Tongs: the crab chapter's beach-cleaning game. The crab walks while
// three layers scroll; items come from the right in two lanes; a tap above
// or below FUSER_INPUT_LINE moves the crab to that lane. Trash it meets is
// cut (the gauge fills by 1/20), an obstacle hits it (a slow-down and a
// blink). The twentieth cut ends the play with the companions' ending, then
// the step completes.
//
// The 4-second guard on presses on the crab runs on the unscaled game clock
// (real seconds on a device, the manual clock in tests and replays), not on
// the calendar clock, so a replay presses at the same moments.
// Main thread only.
#include <map>
#include <string>
#include <vector>

#include "eng/core/math.h"
#include "eng/physics/physics.h"
#include "eng/scene/object.h"
#include "eng/task/task.h"
#include "game/core/game_base.h"

namespace eng {
class GameObject;
class Transform;
class VectorClip;
class VectorClipController;
}  // namespace eng

namespace nautilo {

class BackGroundMover;
class InteractableObject;
class InteractableObjectController;
class SmoothSlider;
class SwfSimpleAnimator;
class TrashObstacle;
class UserInput;
struct UserInputEventData;

enum class CRAB_TONS_STATE : int { NONE = 0, TUTORIAL = 1, GAME = 2, FISHIAH = 3, LENGHT = 4 };

class Crab_Tongs : public GameBase {
public:
  static constexpr int IMAX_GAUGE = 20;
  static constexpr float FUSER_INPUT_LINE = -1.43f;
  static constexpr float FUSER_INPUT_UP_Y_POS = -0.54f;
  static constexpr float FUSER_INPUT_DOWN_Y_POS = -2.82f;
  static constexpr float FBG_CLOUD_VELOCITY = 1.0f;
  static constexpr float FBG_SAND_VELOCITY = 5.0f;
  static constexpr float FBG_WAVE_VELOCITY = 3.0f;
  static constexpr float FBG_SLOW_RATE = 0.6f;
  static constexpr float FBACKGROUND_VELOCITY_INCREASE_RATE = 1.2f;
  static constexpr float FOBSTACLE_GEN_TIME_PERIOD0 = 2.5f;
  static constexpr float FOBSTACLE_GEN_TIME_PERIOD1 = 1.5f;
  static constexpr float FOBSTACLE_GEN_TIME_PERIOD2 = 1.0f;
  static constexpr int IOBSTACLE_GEN_CHANGE_INDEX0 = 0;
  static constexpr int IOBSTACLE_GEN_CHANGE_INDEX1 = 5;
  static constexpr int IOBSTACLE_GEN_CHANGE_INDEX2 = 10;
  static constexpr float ICRAB_MOVE_DURATION_TIME = 0.6f;
  // Lane centres of the crab, world y.
  static constexpr float CRAB_UP_Y = 0.46f;
  static constexpr float CRAB_DOWN_Y = -1.82f;
  // Items start at the right edge, in one of the lanes.
  static constexpr eng::Vec3 UP_SPAWN{15.82f, FUSER_INPUT_UP_Y_POS, 0};
  static constexpr eng::Vec3 DOWN_SPAWN{15.825f, FUSER_INPUT_DOWN_Y_POS, 0};
  // Presses on the crab sooner than this after set-up are ignored.
  static constexpr double CRAB_PRESS_GUARD = 4.0;
  static constexpr float CUT_TIME = 0.7f;
  static constexpr float SLOW_TIME = 0.7f;
  static constexpr float BLINK_STEP = 0.3f;
  static constexpr float GEN_RESTART_DELAY = 2.5f;
  static constexpr int SPEED_UP_CUTS[2] = {7, 12};

  // Wired by the scene (all must be set).
  eng::Handle<eng::GameObject> CrabObj;
  eng::Handle<SwfSimpleAnimator> CrabSwfAnim;
  eng::Handle<eng::VectorClip> swfClipCrab;
  eng::Handle<eng::BoxCollider2D> CrabCollider;
  eng::Handle<eng::GameObject> TamloObj;
  eng::Handle<eng::GameObject> NuboObj;
  eng::Handle<eng::Transform> TamloEndGenTransform;
  eng::Handle<eng::Transform> NuboEndGenTransform;
  eng::Handle<eng::Transform> TamloFinishTransform;
  eng::Handle<eng::Transform> NuboFinishTransform;
  eng::Handle<eng::Transform> CrabFinishTransform;
  eng::Handle<eng::GameObject> TutorialObj;
  eng::Handle<UserInput> UserCrabInputComp;
  eng::Handle<UserInput> UserScreenInputComp;
  eng::Handle<BackGroundMover> BgMoverCloud;
  eng::Handle<BackGroundMover> BgMoverSand;
  eng::Handle<BackGroundMover> BgMoverWave;
  eng::Handle<eng::VectorClipController> SwfClipCtrlWave;
  eng::Handle<eng::VectorClipController> SwfClipCtrlEndingWave;
  eng::Handle<SmoothSlider> GaugeUISmoothSlider;
  eng::Handle<eng::GameObject> StartAndGoObj;
  eng::Handle<InteractableObjectController> InteractableObjectControllerComp;
  std::vector<eng::Handle<InteractableObject>> TrashList;
  eng::Handle<eng::Transform> ObstacleGenerateSpotTransform;
  eng::Handle<eng::Transform> CuttedObstacleGenerateSpotTransform;
  std::vector<eng::Handle<eng::GameObject>> CuttedTrashList;
  eng::Handle<eng::GameObject> SliceEffectObj;

  // Run-time state.
  CRAB_TONS_STATE eCrabState = CRAB_TONS_STATE::NONE;
  bool bCrapUpState = false;
  bool bMove = false;
  bool bDefeat = false;
  bool bCanUserTouch = true;
  bool bTutorialCheck = false;
  bool bGameRun = false;
  bool bIsCutting = false;
  float fCutEndTime = 0;
  eng::Handle<TrashObstacle> prevTrashObstacle;
  int curSlicedTrash = 0;
  float fIncreateVelocityRatio = 1.0f;
  std::map<int, float> dicObstacleGenPeriodValue;
  // Unscaled clock seconds (eng::Time::realtimeAsDouble) at set-up.
  double dtInitGameTime = 0;

  void InitCrabTons();
  void SetState(CRAB_TONS_STATE state);
  void PlayStateTutorial();
  void StopStateTutorial();
  void PlayStateGame();
  void GameStart();
  void PlayStateFinish();
  void CheckColWithCrab();
  void UpdateObstacleGenValue();
  void UpdateObjectMoveVelocity();
  void ActiveEffect();
  eng::Task CutTrash(eng::Handle<TrashObstacle> trash);
  eng::Task WaitForEndCrabCutState();

  void OnCrabPressed(const UserInputEventData& data);
  void OnUserReleased(const UserInputEventData& data);
  // The lane change of a release at world y.
  void ReleaseAt(float worldY);
  void OnObjCreated(InteractableObject& item);
  void OnObjDied(InteractableObject& item);

  // Every reference above, the animations the steps play, and a cut look
  // for every trash item's iIndex.
  void CollectMissingBindings(std::vector<std::string>& missing) const override;

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

private:
  void PlayKey(const char* key) const;
  void StopKey(const char* key) const;
  void Hit();
  void Unsubscribe();
  // Multiplies the layers' cruising speeds and the walk clip's rate.
  void ScaleSpeeds(float factor);
  // The clip of the crab's "walk", or nullptr.
  eng::VectorClipController* WalkClip() const;
  std::vector<BackGroundMover*> Layers() const;
  void ClearCutLooks();
};

}  // namespace nautilo
