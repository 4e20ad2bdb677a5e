/*
 * Runs a timed round in which fish are tapped out of a school that crosses the screen with a
 * shark. Start fills the school and shows the tutorial; the first fish touched ends it and calls
 * PlayGame, which starts the clock and the first crossing. Each arrival schedules a pause, a
 * refill and a crossing back, while rescued fish rise in bubbles. The clock's end breaks that loop
 * and leads to the score popup, whose buttons call Complete or PlayAgain. The complete flag and
 * currentLocatedDirection steer these callbacks, so a replay must reset both first.
 */
#include "game/chapters/shark/shark_rescue.h"

#include <algorithm>
#include <string>

#include "eng/anim/vector_clip.h"
#include "eng/core/error.h"
#include "eng/core/log.h"
#include "eng/core/random.h"
#include "eng/scene/contain.h"
#include "eng/scene/templates.h"
#include "eng/scene/transform.h"
#include "eng/scene/world.h"
#include "eng/tween/tween.h"
#include "eng/tween/tweens.h"
#include "game/audio/audio_controller.h"
#include "game/chapters/shark/bubble_with_item.h"
#include "game/chapters/shark/shark_fish.h"
#include "game/core/velmo_extension_method.h"
#include "game/input/position_getter.h"
#include "game/presentation/velmo_effect.h"
#include "game/ui/score_popup_flow.h"

namespace nautilo {

namespace {

// The sign serves twice: it picks the side of the screen for x positions and mirrors the movers
// through their x scale.
float Side(Shark_Rescue::EDirection direction) { return direction == Shark_Rescue::EDirection::Right ? 1.0f : -1.0f; }

// The calm look's scale for fish kind `kind` inside its bubble.
float RescuedScale(size_t kind) {
  if (kind == 3) return 0.45f;
  if (kind == 1) return 0.31f;
  return 0.42f;
}

}  // namespace

// Both limits are inclusive: 60 gives 3 stars, 59 and 24 give 2, and 23 or even 0 still gives 1.
int Shark_Rescue::StarsFor(int score) {
  if (score >= 60) return 3;
  if (score >= 24) return 2;
  return 1;
}

Shark_Rescue::EDirection Shark_Rescue::GetOtherDirection(EDirection direction) {
  switch (direction) {
    case EDirection::Left:
      return EDirection::Right;
    case EDirection::Right:
      return EDirection::Left;
  }
  // Reached only by a value cast from outside the enum.
  throw eng::ArgumentError("Shark_Rescue.GetOtherDirection: " + std::to_string(static_cast<int>(direction)) +
                           " is not a direction; pass EDirection::Left or EDirection::Right");
}

void Shark_Rescue::Awake() {
  // The school's collider marks the area where new fish are placed. Without it CreateOrRefillFish
  // returns early and the school stays empty.
  if (CharacterMovement* school = fish.get()) fishGenRange = school->GetComponent<eng::Collider2D>();
  if (!fishGenRange)
    eng::Log::Error("Shark_Rescue on '" + gameObject().name() +
                    "': the school (fish) has no collider to place fish in");
  gameTimer = gameObject().AddComponent<Timer>();
  gameTimer->MaxTime = GAME_TIME;
  gameTimer->CurTime = GAME_TIME;
  // Added once here and not in OnEnable, so switching the step off and on does not make the run
  // end twice.
  gameTimer->onTimerEnd.Add(this, &Shark_Rescue::OnGameTimerEnd);
  if (TimerUI* ui = timerUI.get()) ui->SetTimer(gameTimer.get());
}

void Shark_Rescue::Start() {
  ShowDisplays(false);
  // Needs the onObjCreated handler from OnEnable in place: that handler is what makes each new
  // fish touchable.
  CreateOrRefillFish();
  StartTutorial();
  PlayKey("narr_help_fish");
}

void Shark_Rescue::OnEnable() {
  if (InteractableObjectController* c = interactableController.get())
    c->onObjCreated.Add(this, &Shark_Rescue::OnFishCreated);
  if (CharacterMovement* school = fish.get())
    school->onCharacterStateChanged.Add(this, &Shark_Rescue::OnFishStateChanged);
  if (UserInput* in = screenInput.get()) in->onPressed.Add(this, &Shark_Rescue::OnScreenTouch);
}

void Shark_Rescue::OnDisable() {
  if (InteractableObjectController* c = interactableController.get())
    c->onObjCreated.Remove(this, &Shark_Rescue::OnFishCreated);
  if (CharacterMovement* school = fish.get())
    school->onCharacterStateChanged.Remove(this, &Shark_Rescue::OnFishStateChanged);
  if (UserInput* in = screenInput.get()) in->onPressed.Remove(this, &Shark_Rescue::OnScreenTouch);
}

void Shark_Rescue::Update() {
  // The timer counts down, so this is true near the end of a run. The flag keeps the sound to one
  // play per run, and PlayAgain clears it.
  if (!isTutorial && !isPlayTimerSound && gameTimer && gameTimer->CurTime < GAME_END_BEFORE_TIME) {
    PlayKey("timer");
    isPlayTimerSound = true;
  }
}

void Shark_Rescue::OnScreenTouch(const UserInputEventData&) { PlayKey("common_touch"); }

void Shark_Rescue::StartTutorial() {
  if (eng::GameObject* t = tutorial.get()) t->SetActive(true);
  isTutorial = true;
}

void Shark_Rescue::EndTutorial() {
  if (eng::GameObject* t = tutorial.get()) t->SetActive(false);
  isTutorial = false;
}

void Shark_Rescue::ShowDisplays(bool show) {
  if (ScoreTextUI* score = scoreUI.get()) score->gameObject().SetActive(show);
  if (TimerUI* ui = timerUI.get()) ui->gameObject().SetActive(show);
}

void Shark_Rescue::PlayGame() {
  ShowDisplays(true);
  if (Timer* timer = gameTimer.get()) timer->StartTimer();
  // Matches no number that can be drawn, so the first line of a run is not limited by the run
  // before.
  sharkLastSoundIndex = -1;
  // The first crossing goes left, which fits a currentLocatedDirection of Right, the side a
  // crossing is taken to start from.
  MoveFishShark(EDirection::Left);
}

// Tops the school up to FISH_MAX_COUNT. With 3 live fish it makes FISH_MAX_COUNT - 3 more; a full
// school gets none.
void Shark_Rescue::CreateOrRefillFish() {
  InteractableObjectController* controller = interactableController.get();
  CharacterMovement* school = fish.get();
  eng::Collider2D* range = fishGenRange.get();
  if (!controller || !school || !range) return;
  // The bounds are read again on each refill because the school, and its collider with it, has
  // moved since the last one.
  controller->Initialize(std::make_shared<PositionGetter_RandomPointInBounds>(range->bounds()));
  // Handles whose fish has been destroyed give null and do not count as live.
  const int live = static_cast<int>(std::count_if(controller->activeObjects.begin(), controller->activeObjects.end(),
                                                  [](const auto& h) { return h.get() != nullptr; }));
  for (int i = live; i < FISH_MAX_COUNT; ++i) {
    InteractableObject* obj = controller->CreateNewObject(controller->prefab.get());
    if (!obj) continue;
    if (auto* clip = obj->GetComponent<eng::VectorClip>(); clip && !fishSurprisedAssets.empty())
      clip->set_clip(fishSurprisedAssets[static_cast<size_t>(
          eng::Random::Current().Range(0, static_cast<int>(fishSurprisedAssets.size())))]);
    // As children of the school the fish travel with it, and follow when SetFishSharkPosition
    // moves it to a new place.
    obj->transform().SetParent(&school->transform(), true);
    obj->transform().set_localScale({1, 1, 1});
  }
}

void Shark_Rescue::OnFishCreated(InteractableObject& obj) {
  // A random order varies which of two overlapping fish is drawn in front.
  if (auto* clip = obj.GetComponent<eng::VectorClip>()) clip->set_sortingOrder(eng::Random::Current().Range(0, 100));
  auto* sharkFish = obj.GetComponent<SharkFish>();
  UserInput* in = sharkFish ? sharkFish->userInput.get() : nullptr;
  if (!in) {
    eng::Log::Error("Shark_Rescue on '" + gameObject().name() + "': the fish '" + obj.gameObject().name() +
                    "' has no SharkFish with a UserInput; it cannot be rescued");
    return;
  }
  // Held by the fish's own input: it ends with the fish.
  in->onPressed.Add(
      [self = eng::Handle<Shark_Rescue>(this), one = eng::Handle<InteractableObject>(&obj)](const UserInputEventData&) {
    Shark_Rescue* step = self.get();
    InteractableObject* touched = one.get();
    if (step && touched) step->OnFishTouched(*touched);
  });
}

// Turns a touched fish into a rescued one: calm look, score, then a bubble that carries it up. A
// second touch on the same fish returns at once, so it cannot score twice.
void Shark_Rescue::OnFishTouched(InteractableObject& obj) {
  auto* sharkFish = obj.GetComponent<SharkFish>();
  if (sharkFish && sharkFish->IsRescued()) return;
  // The touch that ends the tutorial carries on below, so that fish is the first one rescued.
  if (isTutorial) {
    EndTutorial();
    PlayGame();
  }
  if (IsComplete()) return;

  eng::Transform& t = obj.transform();
  if (auto* clip = obj.GetComponent<eng::VectorClip>()) {
    // The kind is not stored on the fish; it is found from the clip it still wears, so this lookup
    // must come before the swap. A fish with some other clip keeps its look and scale.
    const auto at = std::find(fishSurprisedAssets.begin(), fishSurprisedAssets.end(), clip->clip());
    if (at != fishSurprisedAssets.end()) {
      const auto kind = static_cast<size_t>(at - fishSurprisedAssets.begin());
      if (kind < fishIdleAssets.size()) clip->set_clip(fishIdleAssets[kind]);
      const float s = RescuedScale(kind);
      t.set_localScale({s, s, s});
    }
  }
  // Taken before the fish gets a new parent; the bubble is placed here so that it forms around the
  // fish.
  const eng::Vec3 at = t.position();
  VelmoEffect::Instance()->ShowBling(at.xy() + eng::Vec2{0, 1}, 1.2f, 1.7f, 0, 1, true);
  PlayKey("fish");

  // Off the list at once, so the next refill counts this fish as gone and makes another in its
  // place.
  if (InteractableObjectController* controller = interactableController.get()) controller->RemoveObjectFromList(obj);
  if (sharkFish) sharkFish->Rescue();
  ++catchFishCount;
  if (ScoreTextUI* score = scoreUI.get()) score->SetScore(catchFishCount);

  BubbleWithItem* bubble = eng::Instantiate(bubblePrefab.get(), &transform());
  if (!bubble) {
    eng::Log::Error("Shark_Rescue on '" + gameObject().name() + "' has no bubblePrefab: the fish rises on its own");
    // The delay equals the length of the bubble's rise, so a fish without a bubble is removed
    // after the same time.
    eng::Destroy(&obj.gameObject(), FISH_MOVE_SPEED / FISH_UP_SPEED_RATE);
    return;
  }
  if (eng::VectorClip* own = bubble->bubble.get())
    if (auto* controller = own->GetComponent<eng::VectorClipController>()) controller->Stop();
  eng::Transform& b = bubble->transform();
  b.set_position(at);
  b.set_localScale({1, 1, 1});
  t.SetParent(&b, true);
  // The rise runs to its end even after the run is over.
  eng::Tween::MoveY(b, BUBBLE_TOP_Y, FISH_MOVE_SPEED / FISH_UP_SPEED_RATE)
      .OnComplete([rising = eng::Handle<BubbleWithItem>(bubble)] {
        // The fish is a child of the bubble by now and is destroyed along with it.
        if (BubbleWithItem* done = rising.get()) eng::Destroy(&done->gameObject());
      });
}

// An arrival (Idle) starts the next round of the loop. Both sides are worked out now and captured:
// after a first crossing that started at Right, `stop` is Left, where the school is, and `next` is
// Right. The callback then records Left, so the following arrival gives Right and Left. Counted
// from the arrival, "humm" plays at 0.8 s, the new crossing starts at 1.8 s and the last line
// plays at 3.8 s.
void Shark_Rescue::OnFishStateChanged(CharacterMovement::ECharacterMovementState state) {
  if (state != CharacterMovement::ECharacterMovementState::Idle || IsComplete()) return;
  const EDirection stop = GetOtherDirection(currentLocatedDirection);
  const EDirection next = currentLocatedDirection;
  const eng::Handle<Shark_Rescue> self(this);
  eng::Tween::Sequence()
      .AppendInterval(0.8f)
      .AppendCallback([self] {
        if (Shark_Rescue* step = self.get()) step->PlayKey("humm");
      })
      .AppendInterval(1.0f)
      .AppendCallback([self, stop, next] {
        Shark_Rescue* step = self.get();
        if (!step) return;
        step->PlayKey("pass");
        step->PlayKey(("narr_shark_stop" + std::to_string(step->GetRandomSharkSoundIndex())).c_str());
        // The order matters: new fish are placed inside the school's present bounds, then
        // SetFishSharkPosition moves the school with them, and MoveFishShark reads the height it
        // has just set.
        step->CreateOrRefillFish();
        step->SettingMoveSpeed(FISH_MOVE_SPEED);
        step->SetFishSharkPosition(stop);
        step->MoveFishShark(next);
      })
      .AppendInterval(2.0f)
      .AppendCallback([self] {
        if (Shark_Rescue* step = self.get()) step->PlayKey("narr_shark_stop2");
      })
      .SetId(SHARK_APPEAR_SEQ_ID)
      .SetTarget(this);
}

int Shark_Rescue::GetRandomSharkSoundIndex() {
  int index = 0;
  do {
    // Draws 1 to 5. 2 is refused because "narr_shark_stop2" is the fixed line that follows two
    // seconds later, and the previous number is refused to avoid a repeat. After a 4 the choice is
    // 1, 3 or 5, so the loop can always find an answer.
    index = eng::Random::Current().Range(1, 6);
  } while (index == 2 || index == sharkLastSoundIndex);
  sharkLastSoundIndex = index;
  return index;
}

void Shark_Rescue::SettingMoveSpeed(float) {
  // One rate is drawn for both movers and their clips: at 1.2 both travel at 1.2 times
  // FISH_MOVE_SPEED and their animations play 1.2 times as fast.
  const float rate = eng::Random::Current().Range(MIN_SPEED_RATE, MAX_SPEED_RATE);
  for (CharacterMovement* mover : {fish.get(), shark.get()}) {
    if (!mover) continue;
    mover->movementSpeed = rate * FISH_MOVE_SPEED;
    for (auto* clip : mover->gameObject().GetComponentsInChildren<eng::VectorClipController>(true))
      clip->set_playbackRate(rate);
  }
}

void Shark_Rescue::SetFishSharkPosition(EDirection direction) {
  // One height for both movers keeps the shark level with the school.
  const float h = eng::Random::Current().Range(MIN_HEIGHT, MAX_HEIGHT);
  const float side = Side(direction);
  const std::pair<CharacterMovement*, float> movers[] = {{fish.get(), FISH_DESTINATION_X},
                                                         {shark.get(), SHARK_DESTINATION_X}};
  for (auto [mover, x] : movers) {
    if (!mover) continue;
    eng::Transform& t = mover->transform();
    t.set_position({side * x, h, 0});
    t.set_localScale({side, 1, 1});
    // The destination is set to the new place as well, so a mover does not head back to its old
    // target.
    mover->SetDestination(t.position());
  }
  // Records the side the coming crossing starts from; OnFishStateChanged works out the next pair
  // of sides from it.
  currentLocatedDirection = direction;
}

// Sends both movers across at the school's present height. It leaves currentLocatedDirection
// alone, so that still names the starting side when they arrive.
void Shark_Rescue::MoveFishShark(EDirection direction) {
  CharacterMovement* school = fish.get();
  if (!school) return;
  const float y = school->transform().position().y;
  const float side = Side(direction);
  school->SetDestination({side * FISH_DESTINATION_X, y, 0});
  if (CharacterMovement* s = shark.get()) s->SetDestination({side * SHARK_DESTINATION_X, y, 0});
}

void Shark_Rescue::OnGameTimerEnd() {
  if (AudioController* audio = AudioController::Instance(); audio && audio->GetClipByKey("timer"))
    eng::Contain("stopping \"timer\"", this, [&] { audio->StopClipByKey("timer"); });
  // Set before the movers are switched off below: from here on OnFishTouched and
  // OnFishStateChanged return early, so the ending cannot score a fish or start a crossing.
  set_IsComplete(true);
  // A round already scheduled does not check the complete flag in its callbacks, so it has to be
  // killed or it would refill the school during the ending.
  eng::Tweens::Kill(eng::TweenId(SHARK_APPEAR_SEQ_ID));

  if (eng::GameObject* group = characters.get()) group->SetActive(false);
  if (InteractableObjectController* controller = interactableController.get()) {
    controller->Stop();
    controller->DestroyAllWithFade(0.3f);
  }
  for (CharacterMovement* mover : {fish.get(), shark.get()})
    if (mover) mover->gameObject().SetActive(false);
  if (ScoreTextUI* score = scoreUI.get()) VelmoExtensionMethod::FadeChildren(score->gameObject(), 0, 0.3f);
  if (TimerUI* ui = timerUI.get()) VelmoExtensionMethod::FadeChildren(ui->gameObject(), 0, 0.3f);

  const eng::Handle<Shark_Rescue> self(this);
  const auto showEnd = [](eng::GameObject* end) {
    if (!end) return;
    end->SetActive(true);
    if (auto* clip = end->GetComponentInChildren<eng::VectorClipController>()) clip->PlayFromStart();
  };
  // Counted from the end of the clock, the bubble shows at 1.0 s, the shark at 2.2 s and the popup
  // opens at 6.2 s.
  eng::Tween::Sequence()
      .AppendInterval(1.0f)
      .AppendCallback([self, showEnd] {
        if (Shark_Rescue* step = self.get()) {
          step->PlayKey("done");
          showEnd(step->endBubble.get());
        }
      })
      .AppendInterval(1.2f)
      .AppendCallback([self, showEnd] {
        if (Shark_Rescue* step = self.get()) showEnd(step->endShark.get());
      })
      .AppendInterval(4.0f)
      .AppendCallback([self] {
        if (Shark_Rescue* step = self.get()) step->OpenScorePopup();
      })
      .SetTarget(this);
}

void Shark_Rescue::OpenScorePopup() {
  PlayKey("complete");
  // Each button only runs while this step lives (the helper checks).
  Popup* popup = OpenScorePopupFor(
      *this, "score_again", catchFishCount, StarsFor(catchFishCount),
      [this] {
    PlayKey("touch");
    Complete();
      },
      [this] {
    PlayKey("touch");
    PlayAgain();
  });
  // Never strand the child on a finished run: go on as the first button would.
  if (!popup) Complete();
}

// Puts back what OnGameTimerEnd changed and then enters PlayGame directly, without the tutorial.
// The complete flag is cleared first, since touches and arrivals are ignored while it is set.
void Shark_Rescue::PlayAgain() {
  set_IsComplete(false);
  isPlayTimerSound = false;
  // Must be Right because PlayGame's first crossing goes left; with Left, the first arrival would
  // make the school jump to the right side.
  currentLocatedDirection = EDirection::Right;
  if (eng::GameObject* end = endShark.get()) end->SetActive(false);
  if (eng::GameObject* end = endBubble.get()) end->SetActive(false);
  if (eng::GameObject* group = characters.get()) group->SetActive(true);
  for (CharacterMovement* mover : {fish.get(), shark.get()})
    if (mover) mover->gameObject().SetActive(true);
  // The end of the run faded these children to 0, so making the displays active in PlayGame would
  // not be enough to show them.
  if (TimerUI* ui = timerUI.get()) VelmoExtensionMethod::FadeChildren(ui->gameObject(), 1, 0.3f);
  if (ScoreTextUI* score = scoreUI.get()) VelmoExtensionMethod::FadeChildren(score->gameObject(), 1, 0.3f);
  ShowDisplays(false);
  if (Timer* timer = gameTimer.get()) timer->StopTimer();
  catchFishCount = 0;
  if (ScoreTextUI* score = scoreUI.get()) score->SetScore(0);
  CreateOrRefillFish();
  const std::pair<CharacterMovement*, eng::Vec3> starts[] = {{fish.get(), {0, 0, 0}},
                                                             {shark.get(), SHARK_START_POSITION}};
  for (auto [mover, at] : starts) {
    if (!mover) continue;
    mover->transform().set_localPosition(at);
    mover->transform().set_localScale({1, 1, 1});
    // The start places are local but destinations are world positions, so the value is read back
    // from the transform. Aiming at its own place keeps the mover from resuming an old course.
    mover->SetDestination(mover->transform().position());
  }
  PlayGame();
}

// gameTimer and fishGenRange are not listed because Awake sets them; a missing collider is logged
// there.
void Shark_Rescue::CollectMissingBindings(std::vector<std::string>& missing) const {
  Require(missing, interactableController.get() != nullptr, "interactableController");
  Require(missing, fish.get() != nullptr, "fish");
  Require(missing, shark.get() != nullptr, "shark");
  Require(missing, characters.get() != nullptr, "characters");
  Require(missing, scoreUI.get() != nullptr, "scoreUI");
  Require(missing, timerUI.get() != nullptr, "timerUI");
  Require(missing, bubblePrefab.get() != nullptr, "bubblePrefab");
  Require(missing, tutorial.get() != nullptr, "tutorial");
  Require(missing, endBubble.get() != nullptr, "endBubble");
  Require(missing, endShark.get() != nullptr, "endShark");
  Require(missing, screenInput.get() != nullptr, "screenInput");
  // A rescued fish takes the calm look at the place of its frightened one.
  Require(missing, !fishSurprisedAssets.empty() && fishSurprisedAssets.size() == fishIdleAssets.size(),
          "fishSurprisedAssets and fishIdleAssets (of equal length)");
}

void Shark_Rescue::PlayKey(const char* key) const { AudioController::PlayClipByKeyFor(*this, "Shark_Rescue", key); }

}  // namespace nautilo
