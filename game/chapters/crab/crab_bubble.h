#pragma once
// Crab_Bubble: the crab chapter's timed bubble game. Bubbles of four looks
// (and, three times a run, the fever look) appear at the spots, drift and
// sway; a press on the left half of the screen snaps the crab's left claw,
// on the right half its right claw, and a bubble inside that claw's reach
// pops for one point. A fever bubble makes bubbles come five times as often
// for 5 s. After 60 s the "score_again" popup shows the count and its stars
// and goes on (Complete) or plays again.
//
// CrabBubble: the component on the root of each bubble. Its first five
// children are its looks (0-3 ordinary, 4 the fever look), each with a
// disabled KeyframeAnimation that is the pop.
//
// TRAP: a popping bubble stays in the controller's live list until it is
// destroyed (0.2 s, 0.5 s for a fever bubble); it is marked popped and never
// found again, so it cannot score twice or start a second fever.
// Main thread only.
#include <string>
#include <vector>

#include "eng/core/math.h"
#include "eng/physics/physics.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "game/core/game_base.h"

namespace eng {
class Transform;
}

namespace nautilo {

class InteractableObject;
class InteractableObjectController;
class ScoreTextUI;
class SwfSimpleAnimator;
class Timer;
class TimerUI;
class UserInput;
struct UserInputEventData;

class CrabBubble : public eng::Component {
public:
  CrabBubble() { wantsUpdates_ = false; }

  static constexpr float SWAY_RANGE = 0.5f;
  static constexpr float SWAY_DURATION = 1.5f;
  static constexpr eng::Vec2 POP_VELOCITY{0, -0.1f};

  bool bFeverBubble = false;

  void SetFever() { bFeverBubble = true; }
  // Plays the pop of the first active look and lets the bubble sink slowly;
  // marks it popped. A bubble with no active look only gets marked.
  void PlayPopAnimation();
  bool IsPopped() const { return bPopped; }

protected:
  void Start() override;

private:
  bool bPopped = false;
};

class Crab_Bubble : public GameBase {
public:
  static constexpr float PLAY_TIME = 60.0f;
  static constexpr float DEFUALT_MODE_GEN_TIME = 1.0f;
  static constexpr float FFEVER_MODE_GEN_TIME = 0.2f;
  static constexpr float STOP_BUBBLE_LEFT_TIME = 3.0f;
  static constexpr int IFEVER_MODE_PERIOD = 5;
  static constexpr int IFEVER_BUBBLE_GEN_TIME1 = 40;
  static constexpr int IFEVER_BUBBLE_GEN_TIME2 = 20;
  static constexpr int IFEVER_BUBBLE_GEN_TIME3 = 10;
  static constexpr int ITIMER_PLAY_TIME = 10;
  static constexpr float MOVE_TO_SIDE_DISTANCE = 1.2f;
  static constexpr float MOVE_TO_SIDE_DURATION = 0.2f;
  // Seconds between the first activation and the first run.
  static constexpr float FIRST_PLAY_DELAY = 3.0f;
  static constexpr float POP_DESTROY_TIME = 0.2f;
  static constexpr float FEVER_POP_DESTROY_TIME = 0.5f;
  static constexpr int FEVER_LOOK = 4;
  // Spots (counted from 0) where fever bubbles appear.
  static constexpr int FEVER_SPOTS[3] = {1, 3, 9};
  static constexpr int TWO_STAR_SCORE = 50;
  static constexpr int THREE_STAR_SCORE = 80;
  static constexpr const char* SCORE_POPUP_KEY = "score_again";

  // Wired by the scene.
  eng::Handle<UserInput> input;
  eng::Handle<SwfSimpleAnimator> crab;
  eng::Handle<eng::Collider2D> rightRange;
  eng::Handle<eng::Collider2D> leftRange;
  eng::Handle<ScoreTextUI> scoreUI;
  eng::Handle<TimerUI> timerUI;
  eng::Handle<InteractableObjectController> interactableController;
  std::vector<eng::Handle<eng::Transform>> BubbleGenerateSpots;

  // Run-time state.
  eng::Handle<Timer> gameTimer;
  eng::Vec3 centerPosition{};
  eng::Handle<CrabBubble> prevBubble;
  int bubblePopCount = 0;
  bool bFeverBubbleGen1 = false;
  bool bFeverBubbleGen2 = false;
  bool bFeverBubbleGen3 = false;
  bool bIsPlayTimerSound = false;
  bool bGameStart = false;

  void PlayGame();
  void EndGame();
  void FeverModeOn();
  // The first live bubble (creation order), not already popping, whose
  // collider's box meets the box of `range`.
  CrabBubble* GetBubbleInRangeOrNull(const eng::Collider2D& range) const;
  void OnInputPress(const UserInputEventData& data);
  // The press itself, at world x.
  void PressAt(float worldX);
  void OnGameTimerEnd();
  void OnBubbleCreated(InteractableObject& obj);
  void OnLeftAndRightAnimEnd();

  // 1 below 50, 2 from 50, 3 from 80.
  static int StarCount(int score);

  // The scene's references, the crab's three animations and at least ten
  // spots.
  void CollectMissingBindings(std::vector<std::string>& missing) const override;
  float TimeLeft() const;

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  void PlayKey(const char* key) const;
  void OpenScorePopup();
};

}  // namespace nautilo
