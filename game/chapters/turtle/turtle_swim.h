#pragma once
// Turtle_Swim: the turtle chapter's timed swim game. The turtle swims in one
// of side-by-side lanes while the sea scrolls; fish and trash drift down at
// it. A tap right of the turtle moves it a lane right, any other tap a lane
// left. A fish met is eaten (one point); trash met makes the turtle shudder,
// shows a wrong sign and blinks it (no point taken). A run lasts 60 s, the
// sea speeds up by 1.2 at 40 and at 20 s left, then the turtle swims off and
// "score_again" goes on (Complete) or plays again.
//
// TurtleFish: one item (fish or trash) on the root of the item template
// (an InteractableObject and a collider beside it).
// TurtleSwim: the turtle, with its body clip and its bubble trail.
//
// TRAP: "again" may come while the swim-off or a lane change still runs; a
// new run kills the turtle's tweens and puts back its lane and its right to
// move, or the old tweens would carry it off or overwrite the lane.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "eng/anim/clip_asset.h"
#include "eng/core/math.h"
#include "eng/physics/physics.h"
#include "eng/render/sprite.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "eng/task/task.h"
#include "game/core/game_base.h"

namespace eng {
class GameObject;
class SpriteRenderer;
class Transform;
class VectorClip;
class VectorClipController;
}  // namespace eng

namespace nautilo {

class BackGroundMover;
class InteractableObject;
class InteractableObjectController;
class MovePosition;
class ScoreTextUI;
class Timer;
class TimerUI;
class UserInput;
struct UserInputEventData;

enum class eTurtleFishType : int { NONE = -1, FISH = 0, TRASH = 1, LENGHT = 2 };

class TurtleFish : public eng::Component {
public:
  TurtleFish() { wantsUpdates_ = false; }

  // Trash pictures drawn this much larger.
  static constexpr float BIG_TRASH_SCALE = 1.4f;

  eTurtleFishType type = eTurtleFishType::NONE;
  // 0: the fish look, 1: the trash look.
  std::vector<eng::Handle<eng::GameObject>> objectTypes;
  eng::Handle<eng::VectorClip> swfClip;
  eng::Handle<eng::SpriteRenderer> spriteRenderer;
  eng::Handle<MovePosition> movePosition;

  void TransferFish(std::shared_ptr<eng::ClipAsset> asset, eng::Vec3 direction, float speed);
  void TransferTrash(std::shared_ptr<eng::Sprite> sprite, eng::Vec3 direction, float speed);
  void SetMoveInfo(eng::Vec3 direction, float speed);
  void SetSwfAsset(std::shared_ptr<eng::ClipAsset> asset);
  void SetSprite(std::shared_ptr<eng::Sprite> sprite);
  static void ActiveObjectOnlyOne(const std::vector<eng::Handle<eng::GameObject>>& objects, int index);
  static void SetRandom2DRotation(eng::GameObject& object);
  // "broom" and "fishing_rod" (the last part of a resource path counts).
  static bool IsBigTrash(const eng::Sprite& sprite);

protected:
  // Parts left unwired are found on the item: its first two children are
  // the looks, the clip and the picture below them, the mover beside it.
  void Awake() override;
};

class TurtleSwim : public eng::Component {
public:
  TurtleSwim() { wantsUpdates_ = false; }

  static constexpr float BUBBLE_MIN_SCALE = 0.6f;
  static constexpr float BUBBLE_MAX_SCALE = 1.2f;

  eng::Handle<eng::VectorClip> swfClip;
  eng::Handle<eng::VectorClipController> bubbleClip;

  // The trail, mirrored by `direction` (-1 or +1), at a random size.
  void BubbleEffect(int direction);
  void BubbleEffectEnded();

protected:
  void Start() override;
  void OnDestroy() override;

private:
  void OnBubbleStopped(eng::VectorClipController& clip);
};

// What an instance of a template inherits (eng/scene/settings.h).
struct Turtle_SwimSettings {
  std::vector<std::shared_ptr<eng::ClipAsset>> fishSwfClipAssets;
  std::vector<std::shared_ptr<eng::Sprite>> trashSprites;
};

class Turtle_Swim : public eng::WithSettings<GameBase, Turtle_SwimSettings> {
public:
  static constexpr int GAME_END_BEFORE_TIME = 10;
  static constexpr float FMIN_FISH_SPEED = 2.5f;
  static constexpr float FMAX_FISH_SPEED = 3.5f;
  static constexpr float FTURTLE_MOVE_SPEED = 6.5f;
  static constexpr float FMAX_GAME_TIME = 60.0f;
  static constexpr float FFISH_GENERATE_RATIO = 0.5f;
  static constexpr int START_LINE_INDEX = 2;
  // Whole seconds left at which the sea speeds up, and by how much.
  static constexpr int SPEED_UP_TIME1 = 40;
  static constexpr int SPEED_UP_TIME2 = 20;
  static constexpr float SPEED_UP_RATE = 1.2f;
  // The fish clip that is drawn off its centre, and where it goes.
  static constexpr int SHIFTED_FISH_INDEX = 2;
  static constexpr eng::Vec3 SHIFTED_FISH_POSITION{-1.08f, 1.89f, 0};
  // Where the eat effect shows, from the eaten fish.
  static constexpr eng::Vec2 EAT_EFFECT_OFFSET{-1.87f, 2.1f};
  static constexpr int BLINK_COUNT = 5;
  static constexpr float BLINK_TIME = 0.3f;
  static constexpr float HIT_ALPHA = 0.7f;
  static constexpr float SHAKE_TIME = 3.0f;
  static constexpr float ITEM_FADE_TIME = 1.0f;
  static constexpr float SWIM_OFF_Y = 10.0f;
  static constexpr float SWIM_OFF_TIME = 2.0f;
  static constexpr float POPUP_DELAY = 1.0f;
  static constexpr int TWO_STAR_SCORE = 10;
  static constexpr int THREE_STAR_SCORE = 20;
  static constexpr const char* SCORE_POPUP_KEY = "score_again";

  // Wired by the scene.
  eng::Handle<TurtleSwim> turtle;
  eng::Handle<InteractableObjectController> interactableObjCtrl;
  std::vector<eng::Handle<eng::Transform>> fishGenSpots;
  // Left to right, at least three.
  std::vector<eng::Handle<eng::Transform>> turtleLineTransforms;
  eng::Handle<UserInput> userInput;
  eng::Handle<ScoreTextUI> scoreTextUI;
  eng::Handle<TimerUI> timeUI;
  eng::Handle<eng::VectorClipController> bubblePopEffect;
  // The sea's layers; the last one carries the items.
  std::vector<eng::Handle<BackGroundMover>> backGroundMovers;

  eng::Handle<Timer> timer;
  std::vector<float> backgroundMoverSpeed;
  std::vector<eng::Vec3> turtleLineVecs;
  int curLineIndex = START_LINE_INDEX;
  bool bCanMove = true;
  int curAcquiredFishCount = 0;
  bool bGameEnd = false;
  bool isPlayTimerSound = false;

  void GameStart();
  void GameEnd();
  void InitBackGroundMover();
  void ChangeBackgroundSpeed(BackGroundMover& mover, float speed);
  void CheckColTurtleAndFish();
  // The first live item (creation order) whose box meets the collider's.
  InteractableObject* GetFishInTurtleRangeOrNull(const eng::Collider2D& collider) const;
  void ActiveEffect(eng::Vec3 position);
  void InactvieEffect();
  eng::Task BlinkEffectGameObject(eng::Handle<eng::GameObject> target, int count, float time,
                                  std::function<void()> start, std::function<void()> end);

  void CheckUserInput(const UserInputEventData& data);
  // A tap at world x (what CheckUserInput does with the pointer).
  void TapAt(float worldX);
  void OnCreateFish(InteractableObject& item);
  void OnDieFish(InteractableObject& item);
  void OnTimerEnd();
  void OnTimeChanged(int time);

  // 1 below 10, 2 from 10, 3 from 20.
  static int StarCount(int score);

  void CollectMissingBindings(std::vector<std::string>& missing) const override;

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  void PlaceTurtleInLane(int index);
  void ShowDisplays(bool shown);
  void OpenScorePopup();
  void OnEffectStopped(eng::VectorClipController& clip);
  void PlayKey(const char* key) const;
};

}  // namespace nautilo
