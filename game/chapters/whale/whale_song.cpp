/*
 * Runs a drag-and-collect game against a countdown. The first press ends the tutorial and calls
 * PlayGame, which resets the timer, score and layer speeds and starts the spawner and the ocean
 * sound. Update then moves the whales and kills bubbles that touch them, while score changes
 * happen in OnItemDie, which the controller's event reaches. The timer's end calls CompleteGame,
 * which shuts all this down and, after a delay, opens the popup that leads to Complete or through
 * PlayAgain back to PlayGame. IsComplete separates the two phases: it is set at the end of a run
 * and cleared by PlayGame.
 */
#include "game/chapters/whale/whale_song.h"

#include <algorithm>

#include "eng/core/log.h"
#include "eng/core/random.h"
#include "eng/render/camera.h"
#include "eng/scene/transform.h"
#include "eng/tween/tween.h"
#include "game/audio/audio_controller.h"
#include "game/chapters/shark/bubble_with_item.h"
#include "game/input/pointer_extension_method.h"
#include "game/input/position_getter.h"
#include "game/presentation/sign.h"
#include "game/presentation/velmo_effect.h"
#include "game/ui/score_popup_flow.h"

namespace nautilo {

namespace {

// Depth is ignored and touching edges count: x ranges 0 to 2 and 2 to 3 overlap.
bool Overlap2D(const eng::Bounds& a, const eng::Bounds& b) {
  return a.min().x <= b.max().x && b.min().x <= a.max().x && a.min().y <= b.max().y && b.min().y <= a.max().y;
}

// The list must not be empty, as there would be no element to refer to; OnItemCreated tests this
// before both calls.
template <class T> const T& PickOne(const std::vector<T>& list) {
  return list[static_cast<size_t>(eng::Random::Current().Range(0, static_cast<int>(list.size())))];
}

}  // namespace

// The lower bounds are inclusive: 130 gives 3, 129 gives 2, 69 gives 1, and a score of 0 still
// earns one star.
int Whale_Song::StarsFor(int score) {
  if (score >= 130) return 3;
  if (score >= 70) return 2;
  return 1;
}

bool Whale_Song::IsSafeScreenArea(const eng::Rect& rect, eng::Vec3 point) { return rect.Contains(point.xy()); }

void Whale_Song::CollectMissingBindings(std::vector<std::string>& missing) const {
  Require(missing, input.get() != nullptr, "input");
  Require(missing, momWhale.get() != nullptr, "momWhale");
  Require(missing, babyWhale.get() != nullptr, "babyWhale");
  Require(missing, interactableController.get() != nullptr, "interactableController");
  Require(missing, objCreateBound.get() != nullptr, "objCreateBound");
  Require(missing, bg_bubbles.get() != nullptr, "bg_bubbles");
  // One live body is enough here, because Update skips the null entries.
  Require(missing,
          std::any_of(characterHitRanges.begin(), characterHitRanges.end(),
                      [](const eng::Handle<eng::Collider2D>& h) { return h.get() != nullptr; }),
          "characterHitRanges");
}

void Whale_Song::Awake() {
  if (InteractableObjectController* controller = interactableController.get()) {
    if (eng::BoxCollider2D* area = objCreateBound.get())
      controller->Initialize(std::make_shared<PositionGetter_RandomPointInBounds>(area->bounds()));
  }
  eng::GameObject* mom = momWhale.get();
  eng::GameObject* baby = babyWhale.get();
  if (mom && baby) {
    // The scene's layout sets the baby's place beside the mother. Update steers it towards this
    // offset and PlayAgain restores it, so both whales must still be at their starting places
    // here.
    momToBabyOffset = baby->transform().position().xy() - mom->transform().position().xy();
    originMomWhalePosition = mom->transform().position();
  }

  // The timer has to exist before OnEnable runs, since OnEnable subscribes to its ticks and skips
  // that silently when the handle is null.
  gameTimer = gameObject().AddComponent<Timer>();
  gameTimer->MaxTime = GAME_TIME;
  gameTimer->CurTime = GAME_TIME;
  gameTimer->onTimerEnd.Add(this, &Whale_Song::CompleteGame);
  if (TimerUI* ui = timerUI.get()) ui->SetTimer(gameTimer.get());
  if (ScoreTextUI* score = scoreUI.get()) score->SetScore(0);

  // The grip's radius in pixels: the mother never goes closer to an edge.
  const eng::Camera* cam = eng::Camera::main();
  const auto* grip = input ? input->GetComponent<eng::CircleCollider2D>() : nullptr;
  // The orthographic size is half the view's height in world units, so a unit covers height / (2 *
  // size) pixels. With a height of 1080, a size of 5 and a radius of 1 this gives 108 pixels.
  // Without a grip or a camera the margin is 0 and the whole screen is allowed.
  const float r =
      (grip && cam) ? grip->radius() * static_cast<float>(eng::Camera::screenHeight()) / cam->orthographicSize() * 0.5f
                    : 0.0f;
  // The margin comes off both sides, hence 2 * r: a 1920 by 1080 screen with r = 108 leaves 1704
  // by 864 pixels, starting at (108, 108).
  safetyRect = eng::Rect(r, r, static_cast<float>(eng::Camera::screenWidth()) - 2 * r,
                         static_cast<float>(eng::Camera::screenHeight()) - 2 * r);

  // OnTimeChanged overwrites maxMovementSpeed during a run, so the starting speeds are kept here
  // for InitBackgroundMover to put back.
  if (BackGroundMover* m = bg_wave.get()) fbgWaveInitSpeed = m->maxMovementSpeed;
  if (BackGroundMover* m = bg_rock.get()) fbgRockInitSpeed = m->maxMovementSpeed;
  if (BackGroundMover* m = bg_ground.get()) fbgGroundInitSpeed = m->maxMovementSpeed;
  if (BackGroundMover* m = bg_seaweeds.get()) fbgSeaweedInitSpeed = m->maxMovementSpeed;
  if (BackGroundMover* m = bg_bubbles.get()) fbgBubbleInitSpeed = m->maxMovementSpeed;
}

void Whale_Song::Start() {
  StartTutorial();
  PlayKey("narr_movethewhale");
}

void Whale_Song::OnEnable() {
  if (UserInput* grip = input.get()) {
    grip->onPressed.Add(this, &Whale_Song::OnCharacterPressed);
    grip->onReleased.Add(this, &Whale_Song::OnCharacterReleased);
  }
  if (InteractableObjectController* controller = interactableController.get()) {
    controller->onObjCreated.Add(this, &Whale_Song::OnItemCreated);
    controller->onObjDie.Add(this, &Whale_Song::OnItemDie);
  }
  if (Timer* timer = gameTimer.get()) timer->onTimerChanged.Add(this, &Whale_Song::OnTimeChanged);
}

void Whale_Song::OnDisable() {
  if (UserInput* grip = input.get()) {
    grip->onPressed.Remove(this, &Whale_Song::OnCharacterPressed);
    grip->onReleased.Remove(this, &Whale_Song::OnCharacterReleased);
  }
  if (InteractableObjectController* controller = interactableController.get()) {
    controller->onObjCreated.Remove(this, &Whale_Song::OnItemCreated);
    controller->onObjDie.Remove(this, &Whale_Song::OnItemDie);
  }
  if (Timer* timer = gameTimer.get()) timer->onTimerChanged.Remove(this, &Whale_Song::OnTimeChanged);
  // Disabling the component alone would leave the task running.
  StopLoopSound();
}

void Whale_Song::StartTutorial() {
  isTutorial = true;
  if (eng::GameObject* t = tutorial.get()) t->SetActive(true);
}

void Whale_Song::EndTutorial() {
  isTutorial = false;
  if (eng::GameObject* t = tutorial.get()) t->SetActive(false);
}

void Whale_Song::OnCharacterPressed(const UserInputEventData& data) {
  // The press that closes the tutorial is not used up by it: it falls through and starts the drag
  // as well.
  if (isTutorial) {
    EndTutorial();
    PlayGame();
  }
  // The first finger keeps the drag; a second one pressing meanwhile is ignored.
  if (currentDragPointer || !data.pointer) return;
  eng::GameObject* mom = momWhale.get();
  if (!mom) return;
  // Keeping the distance to the finger stops the mother from jumping under it. Pressed at (1.5, 1)
  // while she is at (2, 1), the offset is (0.5, 0), so a finger moved to (3, 1) puts her at (3.5,
  // 1).
  pointerToMomOffset =
      mom->transform().position().xy() - PointerExtensionMethod::WrapPointer(*data.pointer).worldPosition;
  currentDragPointer = data.pointer;
}

void Whale_Song::OnCharacterReleased(const UserInputEventData& data) {
  // The release of any other pointer must not end the drag, so the pointer has to be the very one
  // that began it.
  if (!currentDragPointer || data.pointer != currentDragPointer) return;
  EndDrag();
}

void Whale_Song::EndDrag() {
  pointerToMomOffset = {0, 0};
  currentDragPointer.reset();
}

void Whale_Song::Update() {
  eng::GameObject* mom = momWhale.get();
  if (!mom) return;
  if (eng::GameObject* baby = babyWhale.get()) {
    // Each frame closes 8% of the remaining gap, so a gap of 1 unit is 0.92 after one frame and
    // about 0.43 after ten. The step depends on the number of frames, not on elapsed time.
    const eng::Vec2 to = mom->transform().position().xy() + momToBabyOffset;
    baby->transform().set_position(
        eng::Vec3(eng::Vec2::Lerp(baby->transform().position().xy(), to, BABY_INTERPOLATE_SPEED), 0));
  }

  if (currentDragPointer) {
    // The target is tested in screen pixels, the unit of safetyRect. A target outside is dropped
    // whole rather than clamped, so the mother waits at her last allowed place until the finger
    // comes back within range.
    const eng::Vec2 target =
        PointerExtensionMethod::WrapPointer(*currentDragPointer).worldPosition + pointerToMomOffset;
    const eng::Camera* cam = eng::Camera::main();
    if (cam && IsSafeScreenArea(safetyRect, cam->WorldToScreenPoint(eng::Vec3(target, 0))))
      mom->transform().set_position(eng::Vec3(target, 0));
  }

  // The run is over once IsComplete is set: bubbles still fading score nothing.
  if (InteractableObjectController* controller = interactableController.get(); controller && !IsComplete()) {
    // This is a copy of the list, so the loops stay valid even if a Die below changes the
    // controller's own list.
    const std::vector<eng::Handle<InteractableObject>> bubbles = controller->activeObjects;
    for (const eng::Handle<eng::Collider2D>& range : characterHitRanges) {
      const eng::Collider2D* body = range.get();
      if (!body || !body->enabled()) continue;
      for (const eng::Handle<InteractableObject>& handle : bubbles) {
        InteractableObject* bubble = handle.get();
        if (!bubble || bubble->IsDie() || !bubble->Range) continue;
        if (Overlap2D(body->bounds(), bubble->Range->bounds())) bubble->Die();
      }
    }
  }

  // The flag lets the warning sound start once per run, on the first frame with less than 10
  // seconds left. CompleteGame clears it for the next run.
  if (!isTutorial && !isPlayTimerSound && gameTimer && gameTimer->CurTime < GAME_END_BEFORE_TIME) {
    PlayKey("timer");
    isPlayTimerSound = true;
  }
}

// Both the first press and a replay start here, so whatever a finished run leaves behind must be
// reset: the timer, the completion flag that keeps Update from popping bubbles, the score, the
// disabled grip and the raised layer speeds.
void Whale_Song::PlayGame() {
  if (Timer* timer = gameTimer.get()) {
    timer->StopTimer();
    timer->ResetTimer();
    timer->StartTimer();
  }
  set_IsComplete(false);
  currentPopBubbleCount = 0;
  if (ScoreTextUI* score = scoreUI.get()) score->SetScore(0);
  if (UserInput* grip = input.get()) grip->set_enabled(true);
  MoveBackgrounds();
  if (InteractableObjectController* controller = interactableController.get()) controller->Play();
  StopLoopSound();
  _loopSoundTask = StartTask(CPlayLoopSound());
}

// The first sound comes at once, the next ones every 5 seconds. The loop has no end of its own; it
// is stopped through the handle that PlayGame stores.
eng::Task Whale_Song::CPlayLoopSound() {
  for (;;) {
    PlayLoopSound();
    co_await eng::WaitSeconds{LOOP_SOUND_INTERVAL};
  }
}

void Whale_Song::StopLoopSound() {
  StopTask(_loopSoundTask);
  _loopSoundTask = {};
}

void Whale_Song::PlayLoopSound() { PlayKey("ocean"); }

// Layers that are not wired are left out, so callers can use the pointers without a test.
std::vector<BackGroundMover*> Whale_Song::Layers() const {
  std::vector<BackGroundMover*> layers;
  for (const eng::Handle<BackGroundMover>* h : {&bg_bubbles, &bg_wave, &bg_rock, &bg_ground, &bg_seaweeds})
    if (BackGroundMover* m = h->get()) layers.push_back(m);
  return layers;
}

void Whale_Song::InitBackgroundMover() {
  if (BackGroundMover* m = bg_wave.get()) m->maxMovementSpeed = fbgWaveInitSpeed;
  if (BackGroundMover* m = bg_rock.get()) m->maxMovementSpeed = fbgRockInitSpeed;
  if (BackGroundMover* m = bg_ground.get()) m->maxMovementSpeed = fbgGroundInitSpeed;
  if (BackGroundMover* m = bg_seaweeds.get()) m->maxMovementSpeed = fbgSeaweedInitSpeed;
  if (BackGroundMover* m = bg_bubbles.get()) m->maxMovementSpeed = fbgBubbleInitSpeed;
}

// The speeds must be restored before the layers start, or a replay would begin at the 1.44 times
// speed the last run ended with.
void Whale_Song::MoveBackgrounds() {
  InitBackgroundMover();
  for (BackGroundMover* m : Layers()) m->StartMove(0);
}

void Whale_Song::StopBackgrounds(float time) {
  for (BackGroundMover* m : Layers()) m->StopMove(time);
}

void Whale_Song::ChangeBackgroundSpeed(BackGroundMover* mover, float speed) {
  if (!mover) return;
  mover->StopMove(0);
  mover->maxMovementSpeed = speed;
  mover->StartMove(0);
}

void Whale_Song::OnItemCreated(InteractableObject& item) {
  auto* bubble = item.GetComponent<BubbleWithItem>();
  // A bubble without this part is left as spawned: it gets no layer, no item and no good or bad
  // choice.
  if (!bubble) {
    eng::Log::Error("Whale_Song on '" + gameObject().name() + "': the bubble '" + item.gameObject().name() +
                    "' has no BubbleWithItem");
    return;
  }
  if (BackGroundMover* layer = bg_bubbles.get()) {
    eng::Transform* parent = layer->duplicatedObjectsParent.get();
    bubble->transform().SetParent(parent ? parent : &layer->transform(), true);
  }
  // About four bubbles in five are good. The choice stands even if the matching item list is
  // empty: the bubble then carries no item but scores the same, and a bad one is still dark.
  item.isCorrect = eng::Random::Current().Value() < CORRECT_ITEM_RATE;
  if (item.isCorrect) {
    if (!correctItems.empty()) bubble->ShowClipItem(PickOne(correctItems));
  } else {
    if (!wrongItems.empty()) bubble->ShowSpriteItem(PickOne(wrongItems));
    bubble->TintBubble(eng::Color::Black());
  }
}

// Scores the bubble and then destroys it, so the position is read first for the effects. The sign
// takes the bubble's x and y but keeps its own depth.
void Whale_Song::OnItemDie(InteractableObject& item) {
  const eng::Vec3 at = item.transform().position();
  if (item.isCorrect) {
    PlayKey("bubble");
    VelmoEffect::Instance()->ShowBling(at.xy(), 1.2f, 1.7f, 0, 1, true);
    ++currentPopBubbleCount;
  } else {
    PlayKey("wrong");
    if (Sign* sign = Sign::CreateSignObject(SIGN_TYPE::Wrong, false, true))
      sign->transform().set_position(eng::Vec3(at.xy(), sign->transform().position().z));
    // A bad bubble at score 0 gives max(-1, 0) = 0.
    currentPopBubbleCount = std::max(currentPopBubbleCount - 1, 0);
  }
  if (ScoreTextUI* score = scoreUI.get()) score->SetScore(currentPopBubbleCount);
  eng::Destroy(&item.gameObject());
}

void Whale_Song::OnTimeChanged(int time) {
  // The factor applies to the current speed, so the two steps compound: a layer at 2 goes to 2.4
  // at 40 seconds left and to 2.88 at 20.
  if (time != 40 && time != 20) return;
  for (BackGroundMover* m : {bg_wave.get(), bg_rock.get(), bg_ground.get(), bg_seaweeds.get(), bg_bubbles.get()})
    if (m) ChangeBackgroundSpeed(m, m->maxMovementSpeed * SPEED_UP_RATE);
}

void Whale_Song::CompleteGame() {
  // Set first, because Update tests it before popping bubbles, and those still on screen take a
  // second to fade.
  set_IsComplete(true);
  PlayKey("haha");
  if (AudioController* audio = AudioController::Instance(); audio && audio->GetClipByKey("timer"))
    audio->StopClipByKey("timer");
  isPlayTimerSound = false;
  StopLoopSound();
  VelmoEffect::Instance()->ShowTwinkleOnScreen();
  if (InteractableObjectController* controller = interactableController.get()) {
    controller->Stop();
    controller->DestroyAllWithFade(1);
  }
  StopBackgrounds(1);
  if (UserInput* grip = input.get()) grip->set_enabled(false);
  // The drag is dropped here rather than left to a release event from the grip just disabled. A
  // pointer still held would keep moving the mother, and OnCharacterPressed would refuse the next
  // run's first press.
  EndDrag();

  // Tagged with this step: the delay dies with it.
  eng::Tween::DelayedCall(
      1.0f,
      [self = eng::Handle<Whale_Song>(this)] {
    Whale_Song* step = self.get();
    if (!step) return;
    // The score is still the finished run's at this point, since only PlayGame sets it back to 0.
    step->PlayKey("complete");
    // Each button only runs while this step lives (the helper checks).
    Popup* popup = OpenScorePopupFor(
        *step, "score_again", step->currentPopBubbleCount, StarsFor(step->currentPopBubbleCount),
        [step] {
      step->PlayKey("touch");
      step->Complete();
        },
        [step] {
      step->PlayKey("touch");
      step->PlayAgain();
    });
    // Never strand the child on a finished run: go on as the first button would.
    if (!popup) step->Complete();
      },
      this);
}

// Places the baby directly at its offset; otherwise it would drift across the screen behind the
// mother's jump. The grip stays disabled during the pause, until PlayGame enables it.
void Whale_Song::PlayAgain() {
  eng::GameObject* mom = momWhale.get();
  if (mom) mom->transform().set_position(originMomWhalePosition);
  if (eng::GameObject* baby = babyWhale.get(); baby && mom)
    baby->transform().set_position(eng::Vec3(mom->transform().position().xy() + momToBabyOffset, 0));
  eng::Tween::DelayedCall(
      1.0f,
      [self = eng::Handle<Whale_Song>(this)] {
    if (Whale_Song* step = self.get()) step->PlayGame();
      },
      this);
}

void Whale_Song::PlayKey(const char* key) const { AudioController::PlayClipByKeyFor(*this, "Whale_Song", key); }

}  // namespace nautilo
