#pragma once
// BlowfishSharkGame: the blowfish chapter's shark game. A shark patrols in
// front of three blowfish and growls now and then. Each tap on a blowfish
// puffs it up: half puffed ("middle") on its 5th tap, fully puffed and
// "angry" on its 10th; taps on an angry one do nothing. When all three are
// angry the shark runs away; the scene calls SharkRunawayEnded when its
// "runaway" has played: the friends laugh and move out, the blowfish group
// moves and grows, the first group of objects fades; 3 s later a twinkle,
// the second fade and the screen bubble. The scene calls ScreenBubbleEnded
// when the bubble has played, which completes the step.
//
// The patrol is an endless tween sequence and the growl a frame task: both
// end when the step is disabled (or the scene is left mid-game), and the
// step's looping and growl sounds stop with them. Main thread only.
#include <string>
#include <vector>

#include "eng/anim/vector_clip_controller.h"
#include "eng/scene/game_object.h"
#include "eng/scene/object.h"
#include "eng/task/task.h"
#include "eng/tween/tween.h"
#include "game/chapters/blowfish/tween_action_value.h"
#include "game/core/game_base.h"
#include "game/input/user_input.h"
#include "game/presentation/flash_object.h"

namespace nautilo {

class BlowfishSharkGame : public GameBase {
public:
  static constexpr int MIDDLE_ANIMATION_COUNT = 5;
  static constexpr int ANGRY_ANIMATION_COUNT = 10;
  static constexpr float NEXT_GAME_DELAY_TIME = 3.0f;
  // The shark's patrol: world x of its two ends, seconds per leg.
  static constexpr float PATROL_NEAR_X = 1.45f;
  static constexpr float PATROL_FAR_X = 5.25f;
  static constexpr float PATROL_LEG_TIME = 1.0f;
  // Seconds a patrol turn takes.
  static constexpr float PATROL_TURN_TIME = 0.25f;

  // Wired by the scene's builder.
  eng::Handle<eng::GameObject> tutorial;
  // Three, each with "idle", "middle" and "angry" and a tap input.
  std::vector<eng::Handle<FlashObject>> blowFishes;
  // "idle" and "runaway".
  eng::Handle<FlashObject> shark;
  TweenActionValue tamloMove, mipaMove, blowFishMove, blowFishScale;
  std::vector<eng::Handle<eng::GameObject>> hideFirst, hideSecond;
  eng::Handle<eng::VectorClipController> screenBubble;

  std::vector<int> touchCounts;
  bool isFinishTutorial = false;
  int angryCount = 0;

  void PlayTutorial();
  void EndTutorial();
  eng::Task SharkSoundRandomLoop(float delay);
  eng::Task NextGameCoroutine();
  void OnClickBlowFish(const UserInputEventData& data);
  // The scene calls this when the shark's "runaway" has ended.
  void SharkRunawayEnded();
  // The scene calls this when the screen bubble has ended.
  void ScreenBubbleEnded();

  void CollectMissingBindings(std::vector<std::string>& missing) const override;

  bool IsPatrolling() const { return _patrol.IsActive(); }
  bool IsGrowling() const { return _growlTask.IsRunning(); }

protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  void StartPatrol();
  void SharkRunaway();
  void PlayKey(const char* key) const;

  eng::SequenceHandle _patrol;
  eng::TaskHandle _growlTask;
  eng::TaskHandle _nextGameTask;
  bool _runawayEnded = false;
};

}  // namespace nautilo
