/*
 * Runs the swimming game: items drift down, the player's taps move the turtle between lanes, fish
 * add to the score and trash makes the turtle blink. Each item the controller creates is dressed
 * as fish or trash by the creation handler; Update then tests it against the turtle's box, and the
 * death handler gives the reward or the hit before destroying it. Two flags steer the flow: one
 * shuts out taps and collisions once time is up, the other holds back taps while the turtle
 * changes lanes. The timer's end starts a chain of delayed calls to the score popup, which
 * completes the step or starts another run.
 */
#include "game/chapters/turtle/turtle_swim.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/core/log.h"
#include "eng/core/random.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/contain.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"
#include "eng/scene/world.h"
#include "eng/tween/tween.h"
#include "eng/tween/tweens.h"
#include "game/audio/audio_controller.h"
#include "game/chapters/crab/box_overlap.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"
#include "game/input/pointer_extension_method.h"
#include "game/input/position_getter.h"
#include "game/input/user_input.h"
#include "game/presentation/background_mover.h"
#include "game/presentation/move_position.h"
#include "game/presentation/score_text_ui.h"
#include "game/presentation/sign.h"
#include "game/presentation/timer.h"
#include "game/presentation/timer_ui.h"
#include "game/ui/score_popup_flow.h"

namespace nautilo {

// --- TurtleFish ---

void TurtleFish::Awake() {
  eng::Transform& root = transform();
  // Children stand in for a list the scene left empty. The child order must follow
  // eTurtleFishType, because ActiveObjectOnlyOne uses the type's number as an index into this
  // list.
  if (objectTypes.empty())
    for (int i = 0; i < root.childCount() && i < static_cast<int>(eTurtleFishType::LENGHT); ++i)
      objectTypes.emplace_back(&root.GetChild(i)->gameObject());
  if (!swfClip) swfClip = GetComponentInChildren<eng::VectorClip>(true);
  if (!spriteRenderer) spriteRenderer = GetComponentInChildren<eng::SpriteRenderer>(true);
  if (!movePosition) movePosition = GetComponent<MovePosition>();
}

void TurtleFish::TransferFish(std::shared_ptr<eng::ClipAsset> asset, eng::Vec3 direction, float speed) {
  type = eTurtleFishType::FISH;
  ActiveObjectOnlyOne(objectTypes, static_cast<int>(eTurtleFishType::FISH));
  SetSwfAsset(std::move(asset));
  SetMoveInfo(direction, speed);
}

void TurtleFish::TransferTrash(std::shared_ptr<eng::Sprite> sprite, eng::Vec3 direction, float speed) {
  type = eTurtleFishType::TRASH;
  ActiveObjectOnlyOne(objectTypes, static_cast<int>(eTurtleFishType::TRASH));
  SetRandom2DRotation(gameObject());
  // The size is decided before the sprite is moved into SetSprite, since the pointer is empty
  // afterwards. A null sprite counts as not big.
  const bool big = sprite && IsBigTrash(*sprite);
  SetSprite(std::move(sprite));
  SetMoveInfo(direction, speed);
  // Multiplies the scale the item already has, so the enlargement is relative to its template and
  // not an absolute size.
  if (big) transform().set_localScale(transform().localScale() * BIG_TRASH_SCALE);
}

void TurtleFish::SetMoveInfo(eng::Vec3 direction, float speed) {
  if (MovePosition* mover = movePosition.get()) {
    mover->direction = direction;
    mover->speed = speed;
  }
}

void TurtleFish::SetSwfAsset(std::shared_ptr<eng::ClipAsset> asset) {
  if (eng::VectorClip* clip = swfClip.get()) clip->set_clip(std::move(asset));
}

void TurtleFish::SetSprite(std::shared_ptr<eng::Sprite> sprite) {
  if (eng::SpriteRenderer* renderer = spriteRenderer.get()) renderer->set_sprite(std::move(sprite));
}

// Switches on the entry at the index and switches off the others. Unset handles are skipped but
// keep their place, and an index outside the list turns everything off.
void TurtleFish::ActiveObjectOnlyOne(const std::vector<eng::Handle<eng::GameObject>>& objects, int index) {
  for (size_t i = 0; i < objects.size(); ++i)
    if (eng::GameObject* go = objects[i].get()) go->SetActive(static_cast<int>(i) == index);
}

void TurtleFish::SetRandom2DRotation(eng::GameObject& object) {
  object.transform().set_localEulerAngles({0, 0, eng::Random::Current().Range(0.0f, 360.0f)});
}

// Compares only the last part of the sprite's path: for "a/b/broom" the last slash is at 3, so the
// name is "broom" and the result true. The match is exact, so renaming either sprite loses its
// enlargement.
bool TurtleFish::IsBigTrash(const eng::Sprite& sprite) {
  const std::string& path = sprite.name();
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name == "broom" || name == "fishing_rod";
}

// --- TurtleSwim ---

void TurtleSwim::Start() {
  // The end of the trail's clip is what hides it again, so BubbleEffect needs no timer of its own.
  if (eng::VectorClipController* trail = bubbleClip.get()) trail->stopped.Add(this, &TurtleSwim::OnBubbleStopped);
}

void TurtleSwim::OnDestroy() {
  if (eng::VectorClipController* trail = bubbleClip.get()) trail->stopped.Remove(this, &TurtleSwim::OnBubbleStopped);
}

void TurtleSwim::OnBubbleStopped(eng::VectorClipController& /*clip*/) { BubbleEffectEnded(); }

// Shows the trail at a random size, mirrored by the sign of the direction. With r = 0.8 and
// direction -1 the scale is (-0.8, 0.8, 1). The object is activated before playback starts,
// because the last run's end left it inactive.
void TurtleSwim::BubbleEffect(int direction) {
  eng::VectorClipController* trail = bubbleClip.get();
  if (!trail) return;
  trail->gameObject().SetActive(true);
  const float r = eng::Random::Current().Range(BUBBLE_MIN_SCALE, BUBBLE_MAX_SCALE);
  trail->transform().set_localScale({r * static_cast<float>(direction), r, 1});
  trail->PlayFromStart();
}

void TurtleSwim::BubbleEffectEnded() {
  if (eng::VectorClipController* trail = bubbleClip.get()) trail->gameObject().SetActive(false);
}

// --- Turtle_Swim ---

void Turtle_Swim::Awake() {
  if (InteractableObjectController* controller = interactableObjCtrl.get()) {
    controller->onObjCreated.Add(this, &Turtle_Swim::OnCreateFish);
    controller->onObjDie.Add(this, &Turtle_Swim::OnDieFish);
  }
  if (UserInput* in = userInput.get()) in->onReleased.Add(this, &Turtle_Swim::CheckUserInput);
  // Lane positions are read once, so moving the lane objects later has no effect. Unset lanes are
  // left out, which closes the gap: with the second of three unset, the third becomes index 1. The
  // list must run from left to right, as TapAt adds 1 for a tap on the right.
  for (const auto& lane : turtleLineTransforms)
    if (const eng::Transform* t = lane.get()) turtleLineVecs.push_back(t->position());
  timer = GetComponent<Timer>();
  // Start and the subscriptions below use the timer without a check, so one must exist from here
  // on.
  if (!timer) {
    eng::Log::Warning("Turtle_Swim on '" + gameObject().name() + "' carries no Timer; it makes its own");
    timer = gameObject().AddComponent<Timer>();
  }
  timer->onTimerEnd.Add(this, &Turtle_Swim::OnTimerEnd);
  timer->onTimerChanged.Add(this, &Turtle_Swim::OnTimeChanged);
  if (TimerUI* ui = timeUI.get()) ui->SetTimer(timer.get());
  for (const auto& layer : backGroundMovers) {
    const BackGroundMover* m = layer.get();
    // An unset layer still gets an entry of 0, which keeps this list index for index with
    // backGroundMovers. InitBackGroundMover relies on that, and on the speeds being taken before
    // any speed-up.
    backgroundMoverSpeed.push_back(m ? m->maxMovementSpeed : 0);
  }
  if (eng::VectorClipController* effect = bubblePopEffect.get())
    effect->stopped.Add(this, &Turtle_Swim::OnEffectStopped);
}

void Turtle_Swim::OnDestroy() {
  if (InteractableObjectController* controller = interactableObjCtrl.get()) {
    controller->onObjCreated.Remove(this, &Turtle_Swim::OnCreateFish);
    controller->onObjDie.Remove(this, &Turtle_Swim::OnDieFish);
  }
  if (UserInput* in = userInput.get()) in->onReleased.Remove(this, &Turtle_Swim::CheckUserInput);
  if (eng::VectorClipController* effect = bubblePopEffect.get())
    effect->stopped.Remove(this, &Turtle_Swim::OnEffectStopped);
}

void Turtle_Swim::Start() {
  std::vector<eng::Vec3> spots;
  for (const auto& spot : fishGenSpots)
    if (const eng::Transform* t = spot.get()) spots.push_back(t->position());
  // The controller starts only now, after Awake has subscribed to its events, so that the first
  // item also reaches OnCreateFish.
  if (InteractableObjectController* controller = interactableObjCtrl.get()) {
    controller->Initialize(std::make_shared<PositionGetter_RandomPoints>(std::move(spots)));
    controller->Play();
  }
  PlaceTurtleInLane(START_LINE_INDEX);
  timer->MaxTime = FMAX_GAME_TIME;
  timer->StartTimer();
  PlayKey("swimming");
  PlayKey("turtle_nubo_movelr");
}

void Turtle_Swim::Update() {
  if (bGameEnd) return;
  CheckColTurtleAndFish();
  // The flag lets the warning sound start once per run instead of on every frame below the limit;
  // GameEnd clears it for a replay.
  if (timer && timer->IsRunning && timer->CurTime < GAME_END_BEFORE_TIME && !isPlayTimerSound) {
    PlayKey("timer");
    isPlayTimerSound = true;
  }
}

void Turtle_Swim::CheckColTurtleAndFish() {
  TurtleSwim* swimmer = turtle.get();
  // A turtle blinked out of sight meets nothing.
  if (!swimmer || !swimmer->gameObject().activeInHierarchy()) return;
  const auto* body = swimmer->GetComponent<eng::Collider2D>();
  if (!body) return;
  // At most one item is met per frame. When several overlap the turtle, the others wait for later
  // frames, by which time the first is skipped as dead.
  if (InteractableObject* item = GetFishInTurtleRangeOrNull(*body)) item->Die();
}

// Returns the first live item, in the controller's order, whose box meets the given one; this need
// not be the nearest. Items without a range collider cannot be met.
InteractableObject* Turtle_Swim::GetFishInTurtleRangeOrNull(const eng::Collider2D& collider) const {
  const InteractableObjectController* controller = interactableObjCtrl.get();
  if (!controller) return nullptr;
  const eng::Bounds reach = collider.bounds();
  for (const auto& handle : controller->activeObjects) {
    InteractableObject* item = handle.get();
    if (!item || item->IsDie()) continue;
    const eng::Collider2D* own = item->Range.get();
    if (own && BoxesMeet(own->bounds(), reach)) return item;
  }
  return nullptr;
}

void Turtle_Swim::CheckUserInput(const UserInputEventData& data) {
  if (!data.pointer) return;
  TapAt(PointerExtensionMethod::WrapPointer(*data.pointer).worldPosition.x);
}

// Moves the turtle one lane towards the tap; a tap exactly at its own x counts as left. The time
// is distance over speed, so wide and narrow gaps are crossed equally fast. curLineIndex changes
// only on arrival, and until then bCanMove makes further taps do nothing.
void Turtle_Swim::TapAt(float worldX) {
  if (bGameEnd || !bCanMove) return;
  TurtleSwim* swimmer = turtle.get();
  if (!swimmer || turtleLineVecs.empty()) return;
  bCanMove = false;
  const bool right = worldX > swimmer->transform().position().x;
  const int direction = right ? -1 : 1;
  const int last = static_cast<int>(turtleLineVecs.size()) - 1;
  const int from = std::clamp(curLineIndex, 0, last);
  // Clamping keeps the turtle within the outer lanes. With three lanes, a right tap in lane 1
  // gives 2, while a right tap in lane 2 gives 2 again: the bubbles and sound still play, but
  // there is no way to go.
  const int next = std::clamp(right ? curLineIndex + 1 : curLineIndex - 1, 0, last);
  swimmer->BubbleEffect(direction);
  PlayKey("move");
  const eng::Vec3 to = turtleLineVecs[static_cast<size_t>(next)];
  const float duration = (to - turtleLineVecs[static_cast<size_t>(from)]).Length() / FTURTLE_MOVE_SPEED;
  // With no distance to cover there is nothing to animate, so the lock is opened at once.
  if (duration <= 0) {
    curLineIndex = next;
    bCanMove = true;
    return;
  }
  // The callback holds a handle instead of a bare pointer, so finishing after the game object has
  // gone does nothing.
  eng::Tween::Move(swimmer->transform(), to, duration).OnComplete([self = eng::Handle<Turtle_Swim>(this), next] {
    if (Turtle_Swim* game = self.get()) {
      game->curLineIndex = next;
      game->bCanMove = true;
    }
  });
}

void Turtle_Swim::OnCreateFish(InteractableObject& item) {
  auto* fish = item.GetComponent<TurtleFish>();
  if (!fish) {
    eng::Log::Error("Turtle_Swim on '" + gameObject().name() + "': the item '" + item.gameObject().name() +
                    "' has no TurtleFish");
    return;
  }
  // The item hangs under the last layer in the list, so it is carried by that layer's movement on
  // top of its own downward speed.
  if (!backGroundMovers.empty())
    if (BackGroundMover* layer = backGroundMovers.back().get()) {
      eng::Transform* parent = layer->duplicatedObjectsParent.get();
      item.transform().SetParent(parent ? parent : &layer->transform(), true);
    }
  eng::Random& random = eng::Random::Current();
  const eng::Vec3 down{0, -1, 0};
  // A higher ratio means more trash: at 0.3, a draw of 0.5 gives a fish and 0.2 gives trash.
  // Without fish clips every item becomes trash. When the trash branch is reached with no sprites,
  // the item keeps the look and motion it came with.
  if (random.Value() > FFISH_GENERATE_RATIO && !fishSwfClipAssets.empty()) {
    const int index = random.Range(0, static_cast<int>(fishSwfClipAssets.size()));
    const float speed = random.Range(FMIN_FISH_SPEED, FMAX_FISH_SPEED);
    fish->TransferFish(fishSwfClipAssets[static_cast<size_t>(index)], down, speed);
    // The shift belongs to a position in fishSwfClipAssets, not to a certain clip, so reordering
    // that list gives the offset to another fish.
    if (index == SHIFTED_FISH_INDEX)
      if (eng::VectorClip* clip = fish->swfClip.get()) clip->transform().set_localPosition(SHIFTED_FISH_POSITION);
  } else if (!trashSprites.empty()) {
    const int index = random.Range(0, static_cast<int>(trashSprites.size()));
    const float speed = random.Range(FMIN_FISH_SPEED, FMAX_FISH_SPEED);
    fish->TransferTrash(trashSprites[static_cast<size_t>(index)], down, speed);
  }
}

void Turtle_Swim::OnDieFish(InteractableObject& item) {
  const auto* fish = item.GetComponent<TurtleFish>();
  if (fish && fish->type == eTurtleFishType::FISH) {
    PlayKey("fish");
    const eng::Vec3 at = item.transform().position();
    ActiveEffect({at.x + EAT_EFFECT_OFFSET.x, at.y + EAT_EFFECT_OFFSET.y, at.z});
    ++curAcquiredFishCount;
    if (ScoreTextUI* score = scoreTextUI.get()) score->SetScore(curAcquiredFishCount);
  } else if (fish && fish->type == eTurtleFishType::TRASH) {
    if (TurtleSwim* swimmer = turtle.get()) {
      const eng::Handle<TurtleSwim> hit(swimmer);
      // Runs at the start of the blink, before the turtle is first hidden. Each step goes through
      // the handle, because the shake and the blink can outlast the turtle.
      auto start = [hit] {
        TurtleSwim* t = hit.get();
        if (!t) return;
        if (eng::VectorClip* body = t->swfClip.get()) body->set_alpha(HIT_ALPHA);
        eng::Transform& tr = t->transform();
        // The shake's end sets the rotation back to zero, so no leftover tilt is carried on.
        eng::Tween::ShakeRotation(tr, SHAKE_TIME, 10, 3, 90, true).OnComplete([hit] {
          if (TurtleSwim* s = hit.get()) s->transform().set_localEulerAngles({0, 0, 0});
        });
        // The sign stays null when its creation fails, and the rest of the hit goes on without it.
        Sign* sign = nullptr;
        eng::Contain("showing the wrong sign", t, [&] { sign = Sign::CreateSignObject(SIGN_TYPE::Wrong, true, true); });
        if (sign) {
          sign->transform().SetParent(&tr, false);
          sign->transform().set_localPosition({0, 0, 0});
        }
      };
      auto end = [hit] {
        if (TurtleSwim* t = hit.get())
          if (eng::VectorClip* body = t->swfClip.get()) body->set_alpha(1);
      };
      // The task belongs to the game and not to the turtle, whose object it switches off and on.
      StartTask(BlinkEffectGameObject(eng::Handle<eng::GameObject>(&swimmer->gameObject()), BLINK_COUNT, BLINK_TIME,
                                      std::move(start), std::move(end)));
    }
  }
  // Reached for fish, trash and items without a TurtleFish alike. It comes last because the fish
  // branch still reads the item's position.
  eng::Destroy(&item.gameObject());
}

// Toggles the target count + 1 times, one wait after each. The count must be odd for the target to
// end as it began: 3 gives four toggles, off, on, off, on, whereas 2 would leave a visible object
// hidden.
eng::Task Turtle_Swim::BlinkEffectGameObject(eng::Handle<eng::GameObject> target, int count, float time,
                                             std::function<void()> start, std::function<void()> end) {
  if (start) start();
  for (int i = 0; i <= count; ++i) {
    if (eng::GameObject* go = target.get()) go->SetActive(!go->activeSelf());
    co_await eng::WaitSeconds{time};
  }
  if (end) end();
}

// One effect object serves all the fish, so eating another while it plays moves it and starts it
// again.
void Turtle_Swim::ActiveEffect(eng::Vec3 position) {
  eng::VectorClipController* effect = bubblePopEffect.get();
  if (!effect) return;
  effect->transform().set_position(position);
  effect->gameObject().SetActive(true);
  effect->PlayFromStart();
}

void Turtle_Swim::InactvieEffect() {
  if (eng::VectorClipController* effect = bubblePopEffect.get()) effect->gameObject().SetActive(false);
}

void Turtle_Swim::OnEffectStopped(eng::VectorClipController& /*clip*/) { InactvieEffect(); }

void Turtle_Swim::OnTimeChanged(int time) {
  if (time != SPEED_UP_TIME1 && time != SPEED_UP_TIME2) return;
  // The increase builds on the current speed, so the two moments compound: a layer at 2 with a
  // rate of 1.5 would go to 3 and then 4.5. A replay must therefore restore the recorded speeds,
  // which InitBackGroundMover does.
  for (const auto& layer : backGroundMovers)
    if (BackGroundMover* m = layer.get()) ChangeBackgroundSpeed(*m, m->maxMovementSpeed * SPEED_UP_RATE);
}

void Turtle_Swim::ChangeBackgroundSpeed(BackGroundMover& mover, float speed) {
  mover.StopMove(0);
  mover.maxMovementSpeed = speed;
  mover.StartMove(0);
}

void Turtle_Swim::InitBackGroundMover() {
  for (size_t i = 0; i < backGroundMovers.size() && i < backgroundMoverSpeed.size(); ++i)
    if (BackGroundMover* m = backGroundMovers[i].get()) ChangeBackgroundSpeed(*m, backgroundMoverSpeed[i]);
}

void Turtle_Swim::OnTimerEnd() {
  // Set first, so that taps and collisions stop while the items are still fading. The score can no
  // longer change from here on.
  bGameEnd = true;
  if (InteractableObjectController* controller = interactableObjCtrl.get()) {
    controller->DestroyAllWithFade(ITEM_FADE_TIME);
    controller->Stop();
  }
  eng::Tween::DelayedCall(
      ITEM_FADE_TIME,
      [self = eng::Handle<Turtle_Swim>(this)] {
    if (Turtle_Swim* game = self.get()) game->GameEnd();
      },
      this);
}

// Clears the stage once the items have faded: the displays go, the warning sound stops and the
// turtle swims off. The popup follows after its own delay, again through a handle in case the step
// has gone.
void Turtle_Swim::GameEnd() {
  if (Timer* t = timer.get()) {
    t->MaxTime = FMAX_GAME_TIME;
    t->ResetTimer();
  }
  if (ScoreTextUI* score = scoreTextUI.get()) score->gameObject().SetActive(false);
  isPlayTimerSound = false;
  if (AudioController* audio = AudioController::Instance())
    eng::Contain("stopping \"timer\"", this, [&] { audio->StopClipByKey("timer"); });
  if (TimerUI* ui = timeUI.get()) ui->gameObject().SetActive(false);
  if (TurtleSwim* swimmer = turtle.get()) eng::Tween::MoveY(swimmer->transform(), SWIM_OFF_Y, SWIM_OFF_TIME);
  eng::Tween::DelayedCall(
      POPUP_DELAY,
      [self = eng::Handle<Turtle_Swim>(this)] {
    if (Turtle_Swim* game = self.get()) game->OpenScorePopup();
      },
      this);
}

void Turtle_Swim::OpenScorePopup() {
  PlayKey("score");
  // Each button only runs while this step lives (the helper checks).
  Popup* popup = OpenScorePopupFor(
      *this, SCORE_POPUP_KEY, curAcquiredFishCount, StarCount(curAcquiredFishCount),
      [this] {
    PlayKey("complete");
    Complete();
      },
      [this] {
    PlayKey("complete");
    GameStart();
  });
  // Never strand the child on a finished run: go on as the first button would.
  if (!popup) Complete();
}

// Starts a replay without going through Start: the event subscriptions and spawn spots from the
// first run are kept. What the last run changed is put back here, namely the layer speeds, score,
// displays, lane and the end flag; the sound flag was already cleared by GameEnd.
void Turtle_Swim::GameStart() {
  InitBackGroundMover();
  if (Timer* t = timer.get()) {
    t->MaxTime = FMAX_GAME_TIME;
    t->StartTimer();
  }
  bGameEnd = false;
  curAcquiredFishCount = 0;
  if (ScoreTextUI* score = scoreTextUI.get()) score->SetScore(0);
  ShowDisplays(true);
  if (InteractableObjectController* controller = interactableObjCtrl.get()) controller->Play();
  PlaceTurtleInLane(START_LINE_INDEX);
}

void Turtle_Swim::PlaceTurtleInLane(int index) {
  TurtleSwim* swimmer = turtle.get();
  if (!swimmer || turtleLineVecs.empty()) return;
  // The swim-off or a lane change may still run: neither may move the
  // turtle or set the lane once the new run has placed it.
  eng::Transform& t = swimmer->transform();
  eng::Tweens::Kill(eng::TweenTag(&t));
  t.set_localEulerAngles({0, 0, 0});  // a trash shake cut short
  // A lane change cut short above no longer gets to open the lock itself, and without this line
  // taps would stay ignored for the whole run.
  bCanMove = true;
  // An index beyond the lanes falls back to the nearest one, so 5 with three lanes gives 2.
  curLineIndex = std::clamp(index, 0, static_cast<int>(turtleLineVecs.size()) - 1);
  t.set_position(turtleLineVecs[static_cast<size_t>(curLineIndex)]);
}

void Turtle_Swim::ShowDisplays(bool shown) {
  if (ScoreTextUI* score = scoreTextUI.get()) score->gameObject().SetActive(shown);
  if (TimerUI* ui = timeUI.get()) ui->gameObject().SetActive(shown);
}

// The higher limit is tested first, since a score that reaches it would normally pass the lower
// one too. The result is at least 1, even for a score of 0.
int Turtle_Swim::StarCount(int score) {
  if (score >= THREE_STAR_SCORE) return 3;
  if (score >= TWO_STAR_SCORE) return 2;
  return 1;
}

void Turtle_Swim::CollectMissingBindings(std::vector<std::string>& missing) const {
  const TurtleSwim* swimmer = turtle.get();
  Require(missing, swimmer != nullptr, "turtle");
  // A missing turtle is reported once, as "turtle"; the checks on its parts pass in that case so
  // as not to repeat it.
  Require(missing, !swimmer || swimmer->GetComponent<eng::Collider2D>() != nullptr, "turtle Collider2D");
  Require(missing, !swimmer || static_cast<bool>(swimmer->swfClip), "turtle.swfClip");
  Require(missing, !swimmer || static_cast<bool>(swimmer->bubbleClip), "turtle.bubbleClip");
  Require(missing, static_cast<bool>(interactableObjCtrl), "interactableObjCtrl");
  Require(missing, !fishGenSpots.empty(), "fishGenSpots");
  // Counts list entries, not whether each handle is set. Awake drops unset lanes, so fewer may be
  // in play than this check suggests.
  Require(missing, turtleLineTransforms.size() >= 3, "turtleLineTransforms (three or more)");
  Require(missing, static_cast<bool>(userInput), "userInput");
  Require(missing, static_cast<bool>(scoreTextUI), "scoreTextUI");
  Require(missing, static_cast<bool>(timeUI), "timeUI");
  Require(missing, static_cast<bool>(bubblePopEffect), "bubblePopEffect");
  Require(missing, !backGroundMovers.empty(), "backGroundMovers");
  Require(missing, !fishSwfClipAssets.empty(), "fishSwfClipAssets");
  Require(missing, !trashSprites.empty(), "trashSprites");
}

void Turtle_Swim::PlayKey(const char* key) const { AudioController::PlayClipByKeyFor(*this, "Turtle_Swim", key); }

}  // namespace nautilo
