/*
 * Plays a jumping game in which three turtles take turns: a press starts a gauge, the release
 * launches the turtle with the power it shows, and touching the water ends the flight. TurtleJump
 * holds one turtle's state and reports flight, landing and zoom through events; Turtle_Jump
 * listens, decides whose turn it is, and adds the impulse, splash, camera moves and the walk of
 * the waiting turtles. Taps pass through TurtleOnTurn, which depends on bGameStart, eCurTrutle and
 * the IsMove flags. A landing advances the turn after a delay, or ends the step when the baby was
 * the one that fell.
 */
#include "game/chapters/turtle/turtle_jump.h"

#include <algorithm>
#include <string>

#include "eng/anim/keyframe_animation.h"
#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/core/time.h"
#include "eng/render/camera.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"
#include "eng/tween/tween.h"
#include "game/audio/audio_controller.h"
#include "game/chapters/crab/box_overlap.h"
#include "game/input/user_input.h"
#include "game/presentation/background_mover.h"
#include "game/presentation/camera_follow_target.h"
#include "game/presentation/camera_zoom_in.h"
#include "game/presentation/smooth_slider.h"
#include "game/presentation/swf_simple_animator.h"

namespace nautilo {

// --- TurtleJump ---

void TurtleJump::Awake() {
  rigidbody = GetComponent<eng::Rigidbody2D>();
  // Turtle_Jump subscribes through this handle from its own Start, so it has to be filled by then.
  userInput = GetComponent<UserInput>();
  // A kinematic body ignores gravity and forces, so the turtle stays put until the release makes
  // it dynamic.
  if (eng::Rigidbody2D* body = rigidbody.get()) body->set_bodyType(eng::RigidbodyType2D::Kinematic);
}

// This is the spot the next turtle in line will walk to, so it must be the standing place and not
// a position from the flight.
void TurtleJump::Start() { OriginalPos = transform().position(); }

void TurtleJump::Update() {
  if (IsClikedTurtle) AutoIncreaseGuage();
  CheckCollisionWithFloor();
}

float TurtleJump::GaugeValue() const {
  const SmoothSlider* gauge = guageSlider.get();
  return gauge ? gauge->Value() : 0;
}

void TurtleJump::ActiveGuageSlider() {
  if (IsClikedTurtle || IsFly) return;
  PlayKey("gauge");
  if (SmoothSlider* gauge = guageSlider.get()) gauge->gameObject().SetActive(true);
  IsClikedTurtle = true;
}

void TurtleJump::AutoIncreaseGuage() {
  if (SmoothSlider* gauge = guageSlider.get()) {
    gauge->AddProgress(FGUAGE_SPEED * eng::Time::deltaTime(), GUAGE_SMOOTH_TIME);
    // The gauge wraps: the child must let go at the right moment.
    if (gauge->Value() >= 1) gauge->ResetValue();
  }
  // Taken after the possible reset, so the power follows the gauge as it now stands. The clamp
  // holds it between the least and greatest power even with no gauge, when GaugeValue gives 0.
  CurPower = std::clamp(GaugeValue(), FMIN_POWER, FMAX_POWER);
  if (CameraZoomIn* zoom = camZoomIn.get()) {
    const eng::Vec3 at = transform().position();
    zoom->FocusInAtTarget({at.x, at.y});
    // Only a turtle someone listens to may use up the camera's one report.
    if (onZoomIn.HasHandlers()) zoom->ZoomIn(CurPower * 2, 2, [this] { onZoomIn.Invoke(); });
    else zoom->ZoomIn(CurPower * 2, 2);
  }
}

void TurtleJump::InactiveGuageSlider() {
  // Only a turtle whose gauge is running can be launched, so a release without an accepted press
  // does nothing.
  if (!IsClikedTurtle) return;
  if (AudioController* audio = AudioController::Instance()) audio->StopClipByKey("gauge");
  IsClikedTurtle = false;
  SmoothSlider* gauge = guageSlider.get();
  if (gauge) gauge->gameObject().SetActive(false);
  IsFly = true;
  // Released before the first gauge update: the lowest power, not none.
  CurPower = std::clamp(CurPower, FMIN_POWER, FMAX_POWER);
  // Dynamic before onFly, because the handler's impulse would have no effect on a kinematic body.
  if (eng::Rigidbody2D* body = rigidbody.get()) body->set_bodyType(eng::RigidbodyType2D::Dynamic);
  // Kept before the gauge is reset. This is the raw reading, not the clamped CurPower, and sets
  // the speed of the flying animation.
  const float released = GaugeValue();
  // Handlers read CurPower, so they must run before it is overwritten from the reset gauge below.
  onFly.Invoke(*this);
  if (eng::KeyframeAnimation* fly = flyingTurtleAnim.get()) {
    fly->gameObject().SetActive(true);
    fly->set_speed(released);
  }
  if (CameraZoomIn* zoom = camZoomIn.get()) zoom->ResetZoom();
  if (gauge) gauge->ResetValue();
  CurPower = GaugeValue();
  if (SwfSimpleAnimator* stand = swfAnim.get()) stand->gameObject().SetActive(false);
}

void TurtleJump::CheckCollisionWithFloor() {
  // Only a flight ends on the water: a turtle waiting on the shore never lands.
  if (bDie || !IsFly) return;
  const eng::Collider2D* floor = floorCollider.get();
  const auto* own = GetComponent<eng::BoxCollider2D>();
  // Compares the two bounds on each update instead of waiting for a physics contact; without a
  // floor or a box of its own the turtle keeps flying.
  if (!floor || !own || !BoxesMeet(floor->bounds(), own->bounds())) return;
  // Both flags change before the event, so the landing is reported once.
  IsFly = false;
  bDie = true;
  if (eng::Rigidbody2D* body = rigidbody.get()) body->Sleep();
  if (eng::KeyframeAnimation* fly = flyingTurtleAnim.get()) fly->gameObject().SetActive(false);
  // Last, since the step's handler deactivates this turtle's object.
  onFallOut.Invoke(*this);
}

void TurtleJump::PlayKey(const char* key) const { AudioController::PlayClipByKeyFor(*this, "TurtleJump", key); }

// --- Turtle_Jump ---

void Turtle_Jump::Start() {
  initTurtleJump();
  PlayKey("turtle_nubo_jump");
}

void Turtle_Jump::OnDestroy() {
  // The time scale is global: if the step went away in mid-flight, the whole program would keep
  // running at the flight's speed.
  if (flying_) eng::Time::setTimeScale(1);
  if (UserInput* in = tutorialUserInput.get()) in->onReleased.Remove(this, &Turtle_Jump::OnClickTutorial);
  for (const auto& handle : turtles) {
    TurtleJump* turtle = handle.get();
    if (!turtle) continue;
    if (UserInput* in = turtle->userInput.get()) {
      in->onPressed.Remove(this, &Turtle_Jump::OnClickTurtle);
      in->onReleased.Remove(this, &Turtle_Jump::OnReleaseTurtle);
    }
    turtle->onFly.Remove(this, &Turtle_Jump::OnFly);
    turtle->onFallOut.Remove(this, &Turtle_Jump::OnFallOut);
    turtle->onZoomIn.Remove(this, &Turtle_Jump::OnZoomIn);
  }
}

TurtleJump* Turtle_Jump::TurtleAt(int index) const {
  if (index < 0 || index >= static_cast<int>(turtles.size())) return nullptr;
  return turtles[static_cast<size_t>(index)].get();
}

void Turtle_Jump::initTurtleJump() {
  if (UserInput* in = tutorialUserInput.get()) in->onReleased.Add(this, &Turtle_Jump::OnClickTutorial);
  if (BackGroundMover* waves = waveBackgroundMover.get()) {
    // The step says when the sea moves: a mover starting after this step
    // would otherwise set it going before the tutorial is tapped.
    waves->moveOnAwake = false;
    waves->StopMove(0);
  }
  if (eng::GameObject* star = starObj.get()) star->SetActive(false);
  eCurTrutle = ECUR_TRUTLE::GRAND_FATHER;
  for (size_t i = 0; i < turtles.size(); ++i) {
    TurtleJump* turtle = turtles[i].get();
    if (!turtle) continue;
    if (UserInput* in = turtle->userInput.get()) {
      in->onPressed.Add(this, &Turtle_Jump::OnClickTurtle);
      in->onReleased.Add(this, &Turtle_Jump::OnReleaseTurtle);
    }
    turtle->onFly.Add(this, &Turtle_Jump::OnFly);
    turtle->onFallOut.Add(this, &Turtle_Jump::OnFallOut);
    // The baby alone gets a zoom listener. TurtleJump reports a zoom only when somebody listens,
    // so the other turtles leave the camera's report to this one.
    if (static_cast<int>(i) == static_cast<int>(ECUR_TRUTLE::BABY)) {
      turtle->onZoomIn.Add(this, &Turtle_Jump::OnZoomIn);
      if (auto* clip = turtle->gameObject().GetComponentInChildren<eng::VectorClip>(true))
        clip->currentFrameChanged.Add(this, &Turtle_Jump::PlayTurtleStepSound);
    }
  }
}

void Turtle_Jump::OnClickTutorial(const UserInputEventData& /*data*/) {
  if (eng::GameObject* tutorial = tutorialObj.get()) {
    if (!tutorial->activeSelf()) return;  // the play has started already
    tutorial->SetActive(false);
  }
  GameStart();
}

void Turtle_Jump::GameStart() {
  if (BackGroundMover* waves = waveBackgroundMover.get()) waves->StartMove(0);
  if (eng::GameObject* star = starObj.get()) star->SetActive(true);
  for (const auto& handle : turtles)
    if (TurtleJump* turtle = handle.get())
      if (SwfSimpleAnimator* anim = turtle->swfAnim.get()) anim->Play("idle");
  // Until this delay is over bGameStart is false and TurtleOnTurn turns down presses and releases.
  eng::Tween::DelayedCall(
      GAME_START_DELAY,
      [self = eng::Handle<Turtle_Jump>(this)] {
    if (Turtle_Jump* game = self.get()) game->bGameStart = true;
      },
      this);
}

bool Turtle_Jump::IsAllTurtleStopMoving() const {
  return std::none_of(turtles.begin(), turtles.end(), [](const eng::Handle<TurtleJump>& h) {
    const TurtleJump* t = h.get();
    return t && t->IsMove;
  });
}

TurtleJump* Turtle_Jump::TurtleOnTurn(const UserInputEventData& data) const {
  if (!bGameStart || !IsAllTurtleStopMoving()) return nullptr;
  TurtleJump* turtle = TurtleAt(static_cast<int>(eCurTrutle));
  const UserInput* pressed = data.userInput.get();
  // The input is matched by object name, so the turtles need different names for a tap on one out
  // of turn to be refused.
  if (!turtle || !pressed || pressed->gameObject().name() != turtle->gameObject().name()) return nullptr;
  return turtle;
}

void Turtle_Jump::OnClickTurtle(const UserInputEventData& data) {
  if (TurtleJump* turtle = TurtleOnTurn(data)) turtle->ActiveGuageSlider();
}

void Turtle_Jump::OnReleaseTurtle(const UserInputEventData& data) {
  if (TurtleJump* turtle = TurtleOnTurn(data)) turtle->InactiveGuageSlider();
}

void Turtle_Jump::OnFly(TurtleJump& turtle) {
  PlayKey("fly");
  if (const eng::Transform* target = flyTargetTransform.get()) {
    const eng::Vec3 from = turtle.transform().position();
    const eng::Vec3 to = target->position();
    // Normalized, so the distance to the target does not affect the force. A target 3 right and 4
    // up gives (0.6, 0.8); with CurPower times fFlyPower equal to 10 the impulse is (6, 8).
    const eng::Vec2 direction = eng::Vec2{to.x - from.x, to.y - from.y}.Normalized();
    if (eng::Rigidbody2D* body = turtle.rigidbody.get())
      body->AddForce(direction * (turtle.CurPower * turtle.fFlyPower), eng::ForceMode2D::Impulse);
  }
  eng::Time::setTimeScale(FLY_TIME_SCALE);
  flying_ = true;
  if (CameraFollowTarget* follow = camFollow.get()) follow->FollowTarget(turtle.transform(), FOLLOW_SMOOTH);
}

void Turtle_Jump::OnFallOut(TurtleJump& turtle) {
  eng::Time::setTimeScale(1);
  flying_ = false;
  if (eng::Rigidbody2D* body = turtle.rigidbody.get()) body->Sleep();
  turtle.gameObject().SetActive(false);
  const eng::Vec3 at = turtle.transform().position();
  // eCurTrutle still names the fallen turtle here, since the turn moves on only in the delayed
  // call; the splash is chosen by it.
  GenerateDropEffect({at.x, DROP_EFFECT_Y, at.z});
  PlayKey("waterin");

  const bool baby = TurtleAt(static_cast<int>(ECUR_TRUTLE::BABY)) == &turtle;
  const eng::Handle<Turtle_Jump> self(this);
  eng::Tween::DelayedCall(
      NEXT_TURTLE_DELAY,
      [self, baby] {
    Turtle_Jump* game = self.get();
    if (!game) return;
    if (CameraFollowTarget* follow = game->camFollow.get()) follow->Reset();
    if (baby) {
      if (eng::GameObject* effect = game->sceneTransferEffect.get()) effect->SetActive(true);
      if (eng::Camera* cam = eng::Camera::main()) cam->transform().set_position({0, 0, -10});
      game->PlayKey("bubble");
      eng::Tween::DelayedCall(
          COMPLETE_DELAY,
          [self] {
        if (Turtle_Jump* g = self.get()) g->Complete();
          },
          game);
    } else {
      const int next = (static_cast<int>(game->eCurTrutle) + 1) % static_cast<int>(ECUR_TRUTLE::LENGTH);
      game->eCurTrutle = static_cast<ECUR_TRUTLE>(next);
      // The waiting turtles move up one place; starting at 1 or later keeps i - 1 valid. With the
      // turtles at 0, 1 and 2, the first landing makes next 1: turtle 1 heads for turtle 0's place
      // and turtle 2 for turtle 1's. Those places are read now, while OriginalPos changes only
      // when a walk completes, so both aim at the old spots. After the second landing turtle 2
      // goes to turtle 1's updated place, which is turtle 0's.
      for (int i = std::max(next, 1); i <= static_cast<int>(ECUR_TRUTLE::BABY); ++i) {
        TurtleJump* walker = game->TurtleAt(i);
        const TurtleJump* before = game->TurtleAt(i - 1);
        if (!walker || !before) continue;
        const eng::Vec3 place = before->OriginalPos;
        // Only x and z come from the turtle ahead; the walker keeps its own height.
        game->MoveTurtle(*walker, {place.x, walker->transform().position().y, place.z});
      }
    }
    eng::Tween::DelayedCall(
        TRANSFER_EFFECT_TIME,
        [self] {
      if (Turtle_Jump* g = self.get())
        if (eng::GameObject* effect = g->sceneTransferEffect.get())
          if (effect->activeSelf()) effect->SetActive(false);
        },
        game);
      },
      this);
}

void Turtle_Jump::GenerateDropEffect(eng::Vec3 position) {
  const int index = static_cast<int>(eCurTrutle);
  if (index < 0 || index >= static_cast<int>(dropEffectSwfClips.size())) return;
  eng::VectorClip* splash = dropEffectSwfClips[static_cast<size_t>(index)].get();
  if (!splash) return;
  splash->transform().set_position(position);
  splash->gameObject().SetActive(true);
  if (auto* player = splash->GetComponent<eng::VectorClipController>()) player->PlayFromStart();
  const eng::Handle<eng::VectorClip> handle(splash);
  eng::Tween::DelayedCall(
      DROP_EFFECT_TIME,
      [handle] {
    if (eng::VectorClip* s = handle.get()) s->gameObject().SetActive(false);
      },
      this);
}

void Turtle_Jump::MoveTurtle(TurtleJump& turtle, eng::Vec3 target) {
  // Set before the tween starts; until it completes, IsAllTurtleStopMoving holds back taps on the
  // turtle whose turn it is.
  turtle.IsMove = true;
  eng::Transform& t = turtle.transform();
  const float distance = (target - t.position()).Length();
  const eng::Handle<TurtleJump> walker(&turtle);
  // Time is distance over speed, so a longer way takes longer at the same average pace: 6 units at
  // a speed of 2 take 3 s.
  eng::Tween::Move(t, target, distance / WALK_SPEED).OnComplete([walker] {
    if (TurtleJump* w = walker.get()) {
      // The turtle behind reads this at its next move, so it has to be the new standing place.
      w->OriginalPos = w->transform().position();
      w->IsMove = false;
    }
  });
}

void Turtle_Jump::OnZoomIn() { PlayKey("closeup"); }

void Turtle_Jump::PlayTurtleStepSound(int frame) {
  const TurtleJump* baby = TurtleAt(static_cast<int>(ECUR_TRUTLE::BABY));
  // The frame number alone is not enough: IsMove limits the sound to the walk.
  if (baby && baby->IsMove && frame == IBABY_PLAY_STEP_SOUND_FRAME) PlayKey("turtle_step");
}

void Turtle_Jump::CollectMissingBindings(std::vector<std::string>& missing) const {
  Require(missing, turtles.size() == static_cast<size_t>(ECUR_TRUTLE::LENGTH), "turtles (three)");
  for (const auto& handle : turtles) {
    const TurtleJump* t = handle.get();
    Require(missing, t != nullptr, "turtles[i]");
    if (!t) continue;
    // Each turtle waits for its own landing: without the water it never comes.
    Require(missing, static_cast<bool>(t->floorCollider), "turtles[i].floorCollider");
    Require(missing, static_cast<bool>(t->swfAnim), "turtles[i].swfAnim");
    Require(missing, static_cast<bool>(t->flyingTurtleAnim), "turtles[i].flyingTurtleAnim");
    Require(missing, static_cast<bool>(t->guageSlider), "turtles[i].guageSlider");
    Require(missing, static_cast<bool>(t->camZoomIn), "turtles[i].camZoomIn");
    // Looked up as components because the handles for input and body are filled only in Awake,
    // which may not have run yet.
    Require(missing, t->GetComponent<UserInput>() != nullptr, "turtles[i] UserInput");
    Require(missing, t->GetComponent<eng::BoxCollider2D>() != nullptr, "turtles[i] BoxCollider2D");
    Require(missing, t->GetComponent<eng::Rigidbody2D>() != nullptr, "turtles[i] Rigidbody2D");
  }
  Require(missing, static_cast<bool>(tutorialObj), "tutorialObj");
  Require(missing, static_cast<bool>(tutorialUserInput), "tutorialUserInput");
  Require(missing, static_cast<bool>(waveBackgroundMover), "waveBackgroundMover");
  Require(missing, static_cast<bool>(starObj), "starObj");
  Require(missing, static_cast<bool>(flyTargetTransform), "flyTargetTransform");
  Require(missing, dropEffectSwfClips.size() == static_cast<size_t>(ECUR_TRUTLE::LENGTH), "dropEffectSwfClips (three)");
  Require(missing, static_cast<bool>(sceneTransferEffect), "sceneTransferEffect");
  Require(missing, static_cast<bool>(camFollow), "camFollow");
}

void Turtle_Jump::PlayKey(const char* key) const { AudioController::PlayClipByKeyFor(*this, "Turtle_Jump", key); }

}  // namespace nautilo
