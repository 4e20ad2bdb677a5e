/*
 * Connects three seals, a crab spawner and a gauge through events. A tap makes a seal jump; each
 * new crab gets a pass check and a run, and the check reports every verdict to
 * CollisionResultEvent. A clear charges the gauge, and the gauge's value in turn decides the route
 * of new crabs and the spawner's settings. The full gauge stops the spawner and brings up the
 * ending, whose clip completes the step when it stops. Start prepares the spawner, but it runs
 * only once the first tap has ended the tutorial.
 */
#include "game/chapters/seal/seal_jump_game.h"

#include <memory>

#include "eng/tween/tween.h"
#include "eng/ui/slider.h"
#include "game/audio/audio_controller.h"
#include "game/core/velmo_extension_method.h"
#include "game/input/position_getter.h"
#include "game/presentation/sign.h"
#include "game/presentation/velmo_effect.h"

namespace nautilo {

void SealJumpGame::Start() {
  if (SmoothSlider* gauge = scoreUI.get()) {
    // The maximum matters beyond the display: IsFeverTime takes half of it as its threshold.
    if (eng::Slider* s = gauge->Slider()) s->set_maxValue(static_cast<float>(maxScore));
    gauge->SetValue(0);
  }
  if (InteractableObjectController* controller = genController.get()) {
    // Without an area the spawner gets no position getter here; CollectMissingBindings reports
    // that case.
    if (const eng::Collider2D* area = genArea.get())
      controller->Initialize(std::make_shared<PositionGetter_RandomPointInBounds>(area->bounds()));
    controller->SetInteractableObject(normalCrab.get());
    controller->genTime = normalGenTime;
  }
  PlayTutorial();
  PlayKey("seal_zuri_touchjump");
}

void SealJumpGame::OnEnable() {
  // Seals are found by their place in the list, so the order DAD, BABY, MOM has to hold. SealInput
  // gives null for a missing seal, which is then skipped here and in OnDisable.
  if (UserInput* in = SealInput(DAD)) in->onPressed.Add(this, &SealJumpGame::OnDadSealPressed);
  if (UserInput* in = SealInput(BABY)) in->onPressed.Add(this, &SealJumpGame::OnBabySealPressed);
  if (UserInput* in = SealInput(MOM)) in->onPressed.Add(this, &SealJumpGame::OnMomSealPressed);
  if (InteractableObjectController* c = genController.get()) c->onObjCreated.Add(this, &SealJumpGame::OnCrabCreated);
  if (SmoothSlider* gauge = scoreUI.get()) gauge->onFullCharged.Add(this, &SealJumpGame::OnFullChargedScoreUI);
  if (eng::VectorClipController* clip = endingClip.get()) clip->stopped.Add(this, &SealJumpGame::OnEndingClipStopped);
}

void SealJumpGame::OnDisable() {
  if (UserInput* in = SealInput(DAD)) in->onPressed.Remove(this, &SealJumpGame::OnDadSealPressed);
  if (UserInput* in = SealInput(BABY)) in->onPressed.Remove(this, &SealJumpGame::OnBabySealPressed);
  if (UserInput* in = SealInput(MOM)) in->onPressed.Remove(this, &SealJumpGame::OnMomSealPressed);
  if (InteractableObjectController* c = genController.get()) c->onObjCreated.Remove(this, &SealJumpGame::OnCrabCreated);
  if (SmoothSlider* gauge = scoreUI.get()) gauge->onFullCharged.Remove(this, &SealJumpGame::OnFullChargedScoreUI);
  if (eng::VectorClipController* clip = endingClip.get())
    clip->stopped.Remove(this, &SealJumpGame::OnEndingClipStopped);
}

void SealJumpGame::CollectMissingBindings(std::vector<std::string>& missing) const {
  // Exactly three seals, each with an input. The && chain stays false after the first failure.
  bool sealsBound = seals.size() == 3;
  for (const eng::Handle<Seal>& h : seals) sealsBound = sealsBound && h && h->input;
  Require(missing, sealsBound, "seals");
  Require(missing, genController && genArea, "genController, genArea");
  Require(missing, normalCrab && feverCrab, "normalCrab, feverCrab");
  Require(missing, scoreUI.get() != nullptr, "scoreUI");
  Require(missing, endingAnimation.get() != nullptr, "endingAnimation");
  Require(missing, endingClip.get() != nullptr, "endingClip");
}

// Only adapts the clip's event, which passes its controller, to the handler without arguments.
void SealJumpGame::OnEndingClipStopped(eng::VectorClipController&) { OnEndingAnimationEnded(); }

UserInput* SealJumpGame::SealInput(int idx) const {
  if (idx >= static_cast<int>(seals.size())) return nullptr;
  const Seal* seal = seals[static_cast<size_t>(idx)].get();
  return seal ? seal->input.get() : nullptr;
}

void SealJumpGame::PlayTutorial() {
  if (eng::GameObject* t = tutorial.get()) t->SetActive(true);
  isFinishTutorial = false;
  // The gauge stays hidden until EndTutorial; Start has already set its range and value by then.
  if (SmoothSlider* gauge = scoreUI.get()) gauge->gameObject().SetActive(false);
}

void SealJumpGame::EndTutorial() {
  if (eng::GameObject* t = tutorial.get()) t->SetActive(false);
  isFinishTutorial = true;
  if (SmoothSlider* gauge = scoreUI.get()) gauge->gameObject().SetActive(true);
  if (InteractableObjectController* c = genController.get()) c->Play();
}

void SealJumpGame::JumpSeal(int arrIdx) {
  // Comes before the index check, so the first tap both starts the crabs and makes its seal jump.
  if (!isFinishTutorial) EndTutorial();
  if (arrIdx < 0 || arrIdx >= static_cast<int>(seals.size())) return;
  if (Seal* seal = seals[static_cast<size_t>(arrIdx)].get()) seal->Jump();
}

void SealJumpGame::OnDadSealPressed(const UserInputEventData&) { JumpSeal(DAD); }
void SealJumpGame::OnBabySealPressed(const UserInputEventData&) { JumpSeal(BABY); }
void SealJumpGame::OnMomSealPressed(const UserInputEventData&) { JumpSeal(MOM); }

bool SealJumpGame::IsFeverTime() const {
  const SmoothSlider* gauge = scoreUI.get();
  const eng::Slider* s = gauge ? gauge->Slider() : nullptr;
  // At a maximum of 10 this holds from 5 on. Without a gauge or slider it is never fever.
  return s && gauge->Value() >= s->maxValue() / 2;
}

void SealJumpGame::OnCrabCreated(InteractableObject& crab) {
  // A crab without this component still runs, but no pass is judged.
  auto* check = crab.GetComponent<CollisionEventOnce>();
  const eng::Handle<SealJumpGame> self(this);
  // Shared by both directions. The handle lets a crab outlive the game: its verdict is then
  // dropped.
  auto verdict = [self](eng::Vec3 position, eng::Collider2D* target, bool isCollision) {
    if (SealJumpGame* game = self.get()) game->CollisionResultEvent(position, target, isCollision);
  };
  if (check) check->Init(CollisionEventOnce::MOVE_DIR::RIGHT, rightMoveCheckPoints, verdict);
  PlayKey("runcrab");

  eng::Transform& at = crab.transform();
  // The route is chosen once, at creation, from the gauge alone; a crab already running keeps its
  // route when the gauge passes half.
  if (!IsFeverTime()) {
    // Speed is in runs per second, so 0.25 gives a run of 4 s however far apart the points are.
    eng::Tween::Move(at, rightPosition, 1.0f / normalSpeed);
    return;
  }
  const eng::Handle<CollisionEventOnce> checkHandle(check);
  // Each leg lasts 1 / feverSpeed, 2.5 s at 0.4, so the whole run takes 5 s. The second Init has
  // to wait for the turn, since the way back meets the seals in another order.
  eng::Tween::Sequence()
      .Append(eng::Tween::Move(at, returnPosition, 1.0f / feverSpeed))
      .AppendCallback([self, checkHandle, verdict] {
        SealJumpGame* game = self.get();
        if (!game) return;
        // A fresh queue for the way back: the seals in the order met running left.
        if (CollisionEventOnce* c = checkHandle.get())
          c->Init(CollisionEventOnce::MOVE_DIR::LEFT, game->leftMoveCheckPoints, verdict);
        game->PlayKey("runcrab");
      })
      .Append(eng::Tween::Move(at, leftPosition, 1.0f / feverSpeed))
      .SetTarget(&at);
}

void SealJumpGame::CollisionResultEvent(eng::Vec3 position, eng::Collider2D* targetCollider, bool isCollision) {
  // Handled before the gauge is looked at, so a hit shows its sign and blink even when the gauge
  // is full.
  if (isCollision) {
    if (Sign* sign = Sign::CreateSignObject(SIGN_TYPE::Wrong, false, true)) sign->transform().set_position(position);
    PlayKey("sad");
    if (targetCollider)
      if (Seal* seal = targetCollider->GetComponentInParent<Seal>()) seal->Blink();
    return;
  }
  SmoothSlider* gauge = scoreUI.get();
  // Stops late clears, from crabs still fading out, from charging a full gauge again.
  if (!gauge || gauge->IsFullCharged()) return;
  VelmoEffect::Instance()->ShowBling(position.xy(), 1.2f, 1.7f, 0, 1, true);
  // Judged on the value before this clear: the charge adds its first step
  // inside AddProgress. Fever never ends.
  const bool fever = IsFeverTime();
  gauge->AddProgress(static_cast<float>(addScore), SCORE_CHARGE_TIME);
  // With a maximum of 10 and 1 per clear, the fifth clear is judged at 4 and changes nothing; the
  // sixth, judged at 5 once that charge has run, switches the spawner. Later clears set the same
  // values again.
  if (fever)
    if (InteractableObjectController* c = genController.get()) {
      c->genTime = feverGenTime;
      c->SetInteractableObject(feverCrab.get());
    }
}

void SealJumpGame::OnFullChargedScoreUI() {
  VelmoEffect::Instance()->ShowTwinkleOnScreen();
  PlayKey("seal_zuri_goodjob");
  if (SmoothSlider* gauge = scoreUI.get()) VelmoExtensionMethod::FadeChildren(gauge->gameObject(), 0, FINISH_FADE_TIME);
  if (InteractableObjectController* c = genController.get()) {
    // Stopped before the sweep, so that no new crab appears after the live ones have been told to
    // fade.
    c->Stop();
    c->DestroyAllWithFade(CRAB_FADE_TIME);
  }
  for (const eng::Handle<Seal>& h : seals)
    if (Seal* seal = h.get()) seal->Off(FINISH_FADE_TIME);
  eng::Transform* effect = gameClearEffect.get();
  // A copy of the handle, so the callback below needs nothing from this object.
  const eng::Handle<eng::GameObject> ending = endingAnimation;
  // The effect is optional: without it the ending shows at once, since the step can complete only
  // through the ending's clip.
  if (!effect) {
    if (eng::GameObject* e = ending.get()) e->SetActive(true);
    return;
  }
  // The move takes 2 s, as long as the fade of seals and gauge, so the ending appears when they
  // have gone.
  eng::Tween::LocalMoveY(*effect, CLEAR_EFFECT_Y, CLEAR_EFFECT_TIME).OnComplete([ending] {
    if (eng::GameObject* e = ending.get()) e->SetActive(true);
  });
}

void SealJumpGame::OnEndingAnimationEnded() { Complete(); }

void SealJumpGame::PlayKey(const char* key) const { AudioController::PlayClipByKeyFor(*this, "SealJumpGame", key); }

}  // namespace nautilo
