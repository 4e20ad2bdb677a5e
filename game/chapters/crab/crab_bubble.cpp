/*
 * Runs a timed game in which a crab pops bubbles, and gives each bubble its sway and pop. PlayGame
 * starts the bubble controller and the timer together; the controller reports each new bubble to
 * OnBubbleCreated, which picks its look from the time left. A press goes through PressAt, which
 * slides the crab, looks for a bubble in reach, scores it and may start a fever. When the timer
 * ends, the score popup opens after a short delay and leads either to Complete or back to
 * PlayGame, so all state of a run must be reset there.
 */
#include "game/chapters/crab/crab_bubble.h"

#include <algorithm>
#include <memory>

#include "eng/anim/keyframe_animation.h"
#include "eng/core/log.h"
#include "eng/core/random.h"
#include "eng/render/sorting_group.h"
#include "eng/scene/contain.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"
#include "eng/scene/world.h"
#include "eng/tween/tween.h"
#include "eng/tween/tweens.h"
#include "game/audio/audio_controller.h"
#include "game/chapters/crab/box_overlap.h"
#include "game/chapters/crab/crab_animations.h"
#include "game/core/velmo_extension_method.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"
#include "game/input/pointer_extension_method.h"
#include "game/input/position_getter.h"
#include "game/input/user_input.h"
#include "game/presentation/score_text_ui.h"
#include "game/presentation/swf_simple_animator.h"
#include "game/presentation/timer.h"
#include "game/presentation/timer_ui.h"
#include "game/presentation/velmo_effect.h"
#include "game/ui/score_popup_flow.h"

namespace nautilo {

// --- CrabBubble ---

void CrabBubble::Start() {
  eng::Transform& t = transform();
  // The swing lies between the x at Start and one random point at most 0.5 away. A bubble at x = 2
  // with a roll of -0.3 drifts between 2 and 1.7, taking 1.5 s each way.
  const float to = t.position().x + eng::Random::Current().Range(-SWAY_RANGE, SWAY_RANGE);
  eng::Tween::MoveX(t, to, SWAY_DURATION).SetLoops(-1, eng::LoopType::Yoyo);
}

void CrabBubble::PlayPopAnimation() {
  // Set before the search for a look, so a bubble without an active one also drops out of
  // GetBubbleInRangeOrNull.
  bPopped = true;
  eng::Transform& root = transform();
  for (int i = 0; i < root.childCount(); ++i) {
    eng::GameObject& look = root.GetChild(i)->gameObject();
    if (!look.activeSelf()) continue;
    // The pop animation sits disabled on the look; enabling it is what starts it.
    if (auto* pop = look.GetComponent<eng::KeyframeAnimation>()) pop->set_enabled(true);
    if (auto* body = GetComponent<eng::Rigidbody2D>()) body->set_velocity(POP_VELOCITY);
    return;
  }
}

// --- Crab_Bubble ---

void Crab_Bubble::Awake() {
  // Taken once, before any slide, as the resting place that PressAt and OnLeftAndRightAnimEnd
  // return the crab to.
  if (SwfSimpleAnimator* c = crab.get()) centerPosition = c->transform().position();

  // Empty spots are left out here, so positions in this list can differ from those in
  // BubbleGenerateSpots, which FEVER_SPOTS refers to.
  std::vector<eng::Vec3> spots;
  for (const auto& spot : BubbleGenerateSpots)
    if (eng::Transform* t = spot.get()) spots.push_back(t->position());
  if (InteractableObjectController* controller = interactableController.get()) {
    controller->Initialize(std::make_shared<PositionGetter_RandomPoints>(std::move(spots)));
    controller->onObjCreated.Add(this, &Crab_Bubble::OnBubbleCreated);
  } else {
    eng::Log::Error("Crab_Bubble on '" + gameObject().name() + "' has no interactableController");
  }

  gameTimer = gameObject().AddComponent<Timer>();
  gameTimer->onTimerEnd.Add(this, &Crab_Bubble::OnGameTimerEnd);
  if (TimerUI* ui = timerUI.get()) ui->SetTimer(gameTimer.get());
  if (UserInput* in = input.get()) in->onPressed.Add(this, &Crab_Bubble::OnInputPress);
}

void Crab_Bubble::OnDestroy() {
  if (UserInput* in = input.get()) in->onPressed.Remove(this, &Crab_Bubble::OnInputPress);
  if (InteractableObjectController* controller = interactableController.get())
    controller->onObjCreated.Remove(this, &Crab_Bubble::OnBubbleCreated);
}

void Crab_Bubble::Start() {
  PlayKey("bgm_crab02");
  PlayKey("crab_popbubble");
  // Captures a handle instead of a bare pointer, because the game may have been destroyed by the
  // time the delay is over.
  eng::Tween::DelayedCall(
      FIRST_PLAY_DELAY,
      [self = eng::Handle<Crab_Bubble>(this)] {
    if (Crab_Bubble* game = self.get()) game->PlayGame();
      },
      this);
}

float Crab_Bubble::TimeLeft() const {
  const Timer* timer = gameTimer.get();
  return timer ? timer->CurTime : 0;
}

// Polls the timer for two thresholds. In a 60 s run bubbles stop coming after about 57 s, which
// leaves the last ones 3 s to be popped.
void Crab_Bubble::Update() {
  // Before the first run the timer reads 0; at its end it rests at its full
  // time, so this stops generation until the next PlayGame starts it again.
  if (TimeLeft() < STOP_BUBBLE_LEFT_TIME)
    if (InteractableObjectController* controller = interactableController.get()) controller->Stop();
  // bGameStart is needed because the time left also reads 0 before the first run, which would set
  // the warning off at once. The flag limits the sound to one start per run.
  if (bGameStart && TimeLeft() < ITIMER_PLAY_TIME && !bIsPlayTimerSound) {
    PlayKey("crab_timer");
    bIsPlayTimerSound = true;
  }
}

// Serves both the first run and a replay from the popup, so it resets the score, the fever marks
// and the warning sound, and puts the bubble interval back to normal in case a fever changed it.
void Crab_Bubble::PlayGame() {
  bGameStart = true;
  if (InteractableObjectController* controller = interactableController.get()) {
    controller->genTime = DEFUALT_MODE_GEN_TIME;
    controller->Play();
  }
  gameTimer->MaxTime = PLAY_TIME;
  gameTimer->StartTimer();
  bubblePopCount = 0;
  if (ScoreTextUI* score = scoreUI.get()) {
    score->SetScore(0);
    VelmoExtensionMethod::FadeChildren(score->gameObject(), 1, 1);
  }
  if (TimerUI* ui = timerUI.get()) VelmoExtensionMethod::FadeChildren(ui->gameObject(), 1, 1);
  bFeverBubbleGen1 = bFeverBubbleGen2 = bFeverBubbleGen3 = false;
  bIsPlayTimerSound = false;
}

// Fades the score and the timer display out over 1 s; PlayGame fades them in again for a replay.
void Crab_Bubble::EndGame() {
  if (ScoreTextUI* score = scoreUI.get()) VelmoExtensionMethod::FadeChildren(score->gameObject(), 0, 1);
  if (TimerUI* ui = timerUI.get()) VelmoExtensionMethod::FadeChildren(ui->gameObject(), 0, 1);
  gameTimer->StopTimer();
}

void Crab_Bubble::FeverModeOn() {
  // The interval drops from 1 s to 0.2 s. If a second fever starts 3 s into the first, the first
  // reset comes at 5 s, so the second lasts only 2 s; its own reset at 8 s then sets the normal
  // interval again.
  if (InteractableObjectController* controller = interactableController.get())
    controller->genTime = FFEVER_MODE_GEN_TIME;
  eng::Contain("showing the fever twinkle", this, [] { VelmoEffect::Instance()->ShowTwinkleOnScreen(); });
  PlayKey("crab_bubble");
  // Each fever its own reset: a second fever inside the first is cut short
  // by the first one's reset.
  eng::Tween::DelayedCall(
      static_cast<float>(IFEVER_MODE_PERIOD),
      [self = eng::Handle<Crab_Bubble>(this)] {
    if (Crab_Bubble* game = self.get())
      if (InteractableObjectController* controller = game->interactableController.get())
        controller->genTime = DEFUALT_MODE_GEN_TIME;
      },
      this);
}

// Returns the first match in the list, not the nearest, so a press pops at most one bubble even
// when several are in reach. Destroyed, popped and colliderless bubbles are skipped.
CrabBubble* Crab_Bubble::GetBubbleInRangeOrNull(const eng::Collider2D& range) const {
  const InteractableObjectController* controller = interactableController.get();
  if (!controller) return nullptr;
  const eng::Bounds reach = range.bounds();
  for (const auto& handle : controller->activeObjects) {
    InteractableObject* obj = handle.get();
    if (!obj) continue;
    auto* bubble = obj->GetComponent<CrabBubble>();
    eng::Collider2D* own = obj->Range.get();
    if (!bubble || bubble->IsPopped() || !own) continue;
    if (BoxesMeet(own->bounds(), reach)) return bubble;
  }
  return nullptr;
}

void Crab_Bubble::OnInputPress(const UserInputEventData& data) {
  if (!data.pointer) return;
  PressAt(PointerExtensionMethod::WrapPointer(*data.pointer).worldPosition.x);
}

// Plays one snap: the crab goes back to the centre, slides to the pressed side, and one bubble in
// that claw's range is popped. A press at exactly x = 0 counts as left.
void Crab_Bubble::PressAt(float worldX) {
  SwfSimpleAnimator* animator = crab.get();
  if (!animator) return;
  eng::Transform& crabT = animator->transform();
  // A slide still running is overtaken by the new one.
  eng::Tweens::Kill(eng::TweenTag(&crabT));
  // Each slide starts from the centre, so quick presses do not add up: two presses on the right
  // end at centre + 1.2, not + 2.4.
  crabT.set_position(centerPosition);

  const bool right = worldX > 0;
  const eng::Collider2D* range = right ? rightRange.get() : leftRange.get();
  const float offset = right ? MOVE_TO_SIDE_DISTANCE : -MOVE_TO_SIDE_DISTANCE;
  eng::Tween::MoveX(crabT, centerPosition.x + offset, MOVE_TO_SIDE_DURATION);
  PlayKey("shutter");
  animator->Play(right ? "Right" : "Left");

  // A claw without a range still slides and snaps but cannot score.
  if (!range) return;
  CrabBubble* bubble = GetBubbleInRangeOrNull(*range);
  if (!bubble || bubble == prevBubble.get()) return;
  prevBubble = bubble;
  PlayKey("crab_pop");
  bubble->PlayPopAnimation();
  const bool fever = bubble->bFeverBubble;
  // The delay keeps the bubble alive while its pop plays, longer for a fever bubble. Until then it
  // stays in the controller's list.
  eng::Destroy(&bubble->gameObject(), fever ? FEVER_POP_DESTROY_TIME : POP_DESTROY_TIME);
  // A fever bubble scores one point like the others; its reward is the faster supply of bubbles.
  ++bubblePopCount;
  if (ScoreTextUI* score = scoreUI.get()) score->SetScore(bubblePopCount);
  if (fever) FeverModeOn();
}

void Crab_Bubble::OnGameTimerEnd() {
  if (AudioController* audio = AudioController::Instance())
    eng::Contain("stopping \"crab_timer\"", this, [&] { audio->StopClipByKey("crab_timer"); });
  // The count is read when the popup opens, so a bubble popped during this second still scores.
  eng::Tween::DelayedCall(
      1.0f,
      [self = eng::Handle<Crab_Bubble>(this)] {
    if (Crab_Bubble* game = self.get()) game->OpenScorePopup();
      },
      this);
}

// The first callback finishes the step, the second starts a new run through PlayGame.
void Crab_Bubble::OpenScorePopup() {
  EndGame();
  PlayKey("crab_complete");
  // Each button only runs while this step lives (the helper checks).
  Popup* popup = OpenScorePopupFor(
      *this, SCORE_POPUP_KEY, bubblePopCount, StarCount(bubblePopCount),
      [this] {
    PlayKey("crab_complete_touch");
    Complete();
      },
      [this] {
    PlayKey("crab_complete_touch");
    PlayGame();
  });
  // Never strand the child on a finished run: go on as the first button would.
  if (!popup) Complete();
}

// Tests the highest threshold first: 49 gives 1 star, 50 and 79 give 2, 80 gives 3. Even a score
// of 0 earns one star.
int Crab_Bubble::StarCount(int score) {
  if (score >= THREE_STAR_SCORE) return 3;
  if (score >= TWO_STAR_SCORE) return 2;
  return 1;
}

// Dresses a new bubble: draw order, look, place and size. The random look is an ordinary one; the
// fever look is set only by the three time marks below.
void Crab_Bubble::OnBubbleCreated(InteractableObject& obj) {
  eng::GameObject& go = obj.gameObject();
  if (auto* group = go.GetComponent<eng::SortingGroup>()) group->set_sortingOrder(-2);
  int look = eng::Random::Current().Range(0, FEVER_LOOK);
  bool fever = false;
  // One bubble may claim several marks (after a long gap): a single fever bubble.
  if (TimeLeft() < IFEVER_BUBBLE_GEN_TIME1 && !bFeverBubbleGen1) {
    bFeverBubbleGen1 = true;
    look = FEVER_LOOK;
    fever = true;
  }
  if (TimeLeft() < IFEVER_BUBBLE_GEN_TIME2 && !bFeverBubbleGen2) {
    bFeverBubbleGen2 = true;
    look = FEVER_LOOK;
    fever = true;
  }
  if (TimeLeft() < IFEVER_BUBBLE_GEN_TIME3 && !bFeverBubbleGen3) {
    bFeverBubbleGen3 = true;
    look = FEVER_LOOK;
    fever = true;
  }
  eng::Transform& t = go.transform();
  if (look < t.childCount()) t.GetChild(look)->gameObject().SetActive(true);
  if (look == FEVER_LOOK) {
    // Moves a fever bubble from the place the controller gave it to spot 1, 3 or 9. The index is
    // checked against the list and the spot for being alive; failing either, the bubble stays
    // where it was.
    const int spot = FEVER_SPOTS[eng::Random::Current().Range(0, 3)];
    if (spot < static_cast<int>(BubbleGenerateSpots.size()))
      if (eng::Transform* s = BubbleGenerateSpots[static_cast<size_t>(spot)].get()) t.set_position(s->position());
  }
  if (fever)
    if (auto* bubble = go.GetComponent<CrabBubble>()) bubble->SetFever();
  // Multiplies the scale the bubble already has: 0.8 with a roll of 0.5 becomes 0.4.
  t.set_localScale(t.localScale() * eng::Random::Current().Range(0.5f, 1.2f));
}

// Undoes the slide of PressAt and puts the crab back into its resting animation.
void Crab_Bubble::OnLeftAndRightAnimEnd() {
  SwfSimpleAnimator* animator = crab.get();
  if (!animator) return;
  animator->transform().set_position(centerPosition);
  animator->Play("Idle");
}

void Crab_Bubble::PlayKey(const char* key) const { AudioController::PlayClipByKeyFor(*this, "Crab_Bubble", key); }

void Crab_Bubble::CollectMissingBindings(std::vector<std::string>& missing) const {
  Require(missing, input.get(), "input");
  const SwfSimpleAnimator* animator = crab.get();
  Require(missing, animator, "crab");
  // With no crab at all only "crab" is reported, not its three animations as well; the
  // controller's prefab below is handled the same way.
  for (const char* anim : {"Idle", "Left", "Right"})
    Require(missing, !animator || FindCrabAnimation(&animator->gameObject(), anim), anim);
  Require(missing, rightRange.get(), "rightRange");
  Require(missing, leftRange.get(), "leftRange");
  Require(missing, scoreUI.get(), "scoreUI");
  Require(missing, timerUI.get(), "timerUI");
  const InteractableObjectController* controller = interactableController.get();
  Require(missing, controller, "interactableController");
  Require(missing, !controller || controller->prefab.get(), "interactableController.prefab");
  // Ten are needed because the highest entry in FEVER_SPOTS is 9, and a single empty spot fails
  // the whole list.
  bool spots = BubbleGenerateSpots.size() >= 10;
  for (const auto& spot : BubbleGenerateSpots) spots = spots && spot.get();
  Require(missing, spots, "BubbleGenerateSpots");
}

}  // namespace nautilo
