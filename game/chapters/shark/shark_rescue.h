#pragma once
// Shark_Rescue: the shark chapter's timed rescue game. A school of
// FISH_MAX_COUNT fish (`fish`, its collider the area where fish are placed)
// swims across the sea with the shark behind it. A tap on a fish rescues it:
// it takes its calm look, sparkles, leaves the school's live list, scores,
// and rises to y = 10 in a bubble (`bubblePrefab`) that is then destroyed
// with it. When the school has crossed, the "shark_appear" sequence hums,
// refills the school, and after 1.8 s sends school and shark back the other
// way at a new height and speed. A run lasts GAME_TIME; then the end bubble
// and the end shark play and "score_again" offers to go on or play again.
//
// IsComplete is this step's own "run over" flag: set at the end of a run
// (taps and crossings are ignored then), cleared by PlayAgain. Complete() is
// called only by the popup's first button.
//
// A rescued fish is retired (SharkFish::Rescue): a second tap on it while it
// rises neither counts nor gets a second bubble.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "eng/anim/clip_asset.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/physics/physics.h"
#include "eng/scene/game_object.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "game/core/game_base.h"
#include "game/input/interactable_object_controller.h"
#include "game/input/user_input.h"
#include "game/presentation/character_movement.h"
#include "game/presentation/score_text_ui.h"
#include "game/presentation/timer.h"
#include "game/presentation/timer_ui.h"

namespace nautilo {

class BubbleWithItem;

// What an instance of a template inherits (eng/scene/settings.h).
struct Shark_RescueSettings {
  // The frightened and the calm look of each fish kind, at the same places.
  std::vector<std::shared_ptr<eng::ClipAsset>> fishSurprisedAssets;
  std::vector<std::shared_ptr<eng::ClipAsset>> fishIdleAssets;
};

class Shark_Rescue : public eng::WithSettings<GameBase, Shark_RescueSettings> {
public:
  enum class EDirection : int { Left = 0, Right = 1 };

  static constexpr float FISH_UP_SPEED_RATE = 2.34f;
  static constexpr float GAME_END_BEFORE_TIME = 10;
  static constexpr float FISH_MOVE_SPEED = 5;
  static constexpr int FISH_MAX_COUNT = 15;
  static constexpr float FISH_DESTINATION_X = 15.0f;
  static constexpr float SHARK_DESTINATION_X = 23.0f;
  static constexpr float MIN_HEIGHT = -1.0f;
  static constexpr float MAX_HEIGHT = 0.8f;
  static constexpr float GAME_TIME = 60.0f;
  static constexpr const char* SHARK_APPEAR_SEQ_ID = "shark_appear";
  // Where PlayAgain puts the shark (local to `characters`); the school goes
  // to the local origin.
  static constexpr eng::Vec3 SHARK_START_POSITION{-18.4f, 2.78f, 0};
  // A rescue bubble rises to this y.
  static constexpr float BUBBLE_TOP_Y = 10;
  // Least random rate of a crossing's speed and clip rate, and the most.
  static constexpr float MIN_SPEED_RATE = 1.2f;
  static constexpr float MAX_SPEED_RATE = 1.7f;

  // Wired by the scene's builder.
  eng::Handle<InteractableObjectController> interactableController;
  // The school (its collider is where fish are placed; fish are its
  // children) and the shark, each with its clips below it.
  eng::Handle<CharacterMovement> fish;
  eng::Handle<CharacterMovement> shark;
  // The group holding school and shark.
  eng::Handle<eng::GameObject> characters;
  eng::Handle<ScoreTextUI> scoreUI;
  eng::Handle<TimerUI> timerUI;
  // A template root with a BubbleWithItem.
  eng::Handle<BubbleWithItem> bubblePrefab;
  eng::Handle<eng::GameObject> tutorial;
  // The end animations, each with a clip controller.
  eng::Handle<eng::GameObject> endBubble;
  eng::Handle<eng::GameObject> endShark;
  // The whole play field: the press sound.
  eng::Handle<UserInput> screenInput;

  eng::Handle<eng::Collider2D> fishGenRange;
  eng::Handle<Timer> gameTimer;
  int catchFishCount = 0;
  EDirection currentLocatedDirection = EDirection::Right;
  bool isTutorial = false;
  int sharkLastSoundIndex = -1;
  bool isPlayTimerSound = false;

  // 3 from 60, 2 from 24, else 1.
  static int StarsFor(int score);
  // Left <-> Right; anything else is an ArgumentError.
  static EDirection GetOtherDirection(EDirection direction);

  void StartTutorial();
  void EndTutorial();
  void PlayGame();
  void PlayAgain();
  void CreateOrRefillFish();
  void MoveFishShark(EDirection direction);
  void SetFishSharkPosition(EDirection direction);
  // The argument is not used: the rate is drawn here.
  void SettingMoveSpeed(float speed);
  // 1 to 5, never 2 (it follows every crossing on its own) and never the
  // last one returned.
  int GetRandomSharkSoundIndex();

  void OnFishCreated(InteractableObject& obj);
  void OnFishTouched(InteractableObject& obj);
  void OnFishStateChanged(CharacterMovement::ECharacterMovementState state);
  void OnGameTimerEnd();
  void OnScreenTouch(const UserInputEventData& data);

  void CollectMissingBindings(std::vector<std::string>& missing) const override;

protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

private:
  void ShowDisplays(bool show);
  void OpenScorePopup();
  void PlayKey(const char* key) const;
};

}  // namespace nautilo
