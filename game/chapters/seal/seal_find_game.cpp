/*
 * Drives one animal at a time between the start and its goal, from a countdown that castle taps
 * refill and Update drains. While the countdown is positive the animal moves forward, otherwise
 * back. The play mode of its roll clip doubles as the memory of the last direction, so sounds and
 * clip change only when the direction does. Arrive moves animalIdx on, and once it passes the last
 * animal, taps and Update do nothing more and a tween sequence leads to Complete.
 */
#include "game/chapters/seal/seal_find_game.h"

#include <cmath>
#include <limits>

#include "eng/core/time.h"
#include "eng/tween/tween.h"
#include "game/audio/audio_controller.h"
#include "game/core/velmo_extension_method.h"
#include "game/input/pointer_extension_method.h"
#include "game/presentation/velmo_effect.h"

namespace nautilo {

namespace {

// The smallest positive float, so "difference < kEpsilon" means zero or less, with no tolerance.
// The rest test in Update therefore needs the exact position that MoveTowards returns on its last
// step.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

eng::Vec3 MoveTowards(eng::Vec3 from, eng::Vec3 to, float maxStep) {
  const eng::Vec3 d = to - from;
  const float len = d.Length();
  // Lands exactly on the target instead of overshooting: with 0.03 left and a step of 0.04 the
  // result is `to` itself. The zero test also keeps the division below from a zero length.
  if (len <= maxStep || len == 0.0f) return to;
  return from + d * (maxStep / len);
}

SwfSimpleAnimation* RollOf(const FlashObject& animal) {
  const SwfSimpleAnimator* animator = animal.animator.get();
  return animator ? animator->curAnim() : nullptr;
}

// Sets the roll's direction and keeps it turning.
void Roll(FlashObject& animal, eng::ClipPlayMode mode) {
  SwfSimpleAnimation* roll = RollOf(animal);
  if (!roll) return;
  roll->set_PlayMode(mode);
  // Play is called only on a stopped clip, so a change of direction carries on from the current
  // frame.
  if (eng::VectorClipController* c = roll->controller(); c && !c->isPlaying()) c->Play();
}

}  // namespace

void SealFindGame::Start() {
  // Lets the first burst start the roll and its sound although the clip is not in backward mode.
  newAnimalRollingStart = true;
  PlayTutorial();
  PlayKey("seal_zuri_touchfind");
}

void SealFindGame::OnEnable() {
  if (SandCastle* castle = sandCastle.get())
    if (UserInput* in = castle->input.get()) in->onPressed.Add(this, &SealFindGame::OnCastlePressed);
}

void SealFindGame::OnDisable() {
  if (SandCastle* castle = sandCastle.get())
    if (UserInput* in = castle->input.get()) in->onPressed.Remove(this, &SealFindGame::OnCastlePressed);
}

void SealFindGame::CollectMissingBindings(std::vector<std::string>& missing) const {
  Require(missing, sandCastle && sandCastle->input, "sandCastle");
  Require(missing, !animals.empty(), "animals");
  // Goals are matched to animals by index; Update leaves an animal without a goal where it is.
  Require(missing, goals.size() == animals.size(), "goals");
  Require(missing, start.get() != nullptr, "start");
  Require(missing, crab && crab->animator, "crab");
  Require(missing, crabStart && crabGoal, "crabStart, crabGoal");
}

void SealFindGame::PlayTutorial() {
  if (eng::GameObject* t = tutorial.get()) t->SetActive(true);
  isFinishTutorial = false;
}

void SealFindGame::EndTutorial() {
  if (eng::GameObject* t = tutorial.get()) t->SetActive(false);
  isFinishTutorial = true;
  if (SandCastle* castle = sandCastle.get()) castle->Play();
}

void SealFindGame::OnCastlePressed(const UserInputEventData& data) {
  // Ending the tutorial does not use up the tap: the same press goes on to start the first burst.
  if (!isFinishTutorial) EndTutorial();
  if (IsAllAnimalArrived()) return;
  if (data.pointer)
    VelmoEffect::Instance()->ShowBling(PointerExtensionMethod::WrapPointer(*data.pointer).worldPosition, 1.2f, 1.7f, 0,
                                       1, false);
  PlayKey("castle");
  // Assigned, not added: a tap with 0.3 s left gives 0.5 s at the default, not 0.8 s.
  remainRollingTime = rollingTime;
}

void SealFindGame::Update() {
  const float dt = eng::Time::deltaTime();
  // Runs on below zero while nobody taps; that does no harm, as a tap overwrites the value.
  remainRollingTime -= dt;
  if (IsAllAnimalArrived()) return;
  FlashObject* animal = animals[static_cast<size_t>(animalIdx)].get();
  const eng::Transform* goal =
      static_cast<size_t>(animalIdx) < goals.size() ? goals[static_cast<size_t>(animalIdx)].get() : nullptr;
  const eng::Transform* home = start.get();
  if (!animal || !goal || !home) return;
  eng::Transform& at = animal->transform();
  const SwfSimpleAnimation* roll = RollOf(*animal);
  const bool backwards = roll && roll->PlayMode() == eng::ClipPlayMode::Backward;

  if (remainRollingTime > 0) {
    at.set_position(MoveTowards(at.position(), goal->position(), rollingSpeed * dt));
    // True only on the first frame of a forward run, after rolling back or for a new animal, so
    // the sound is not started again every frame.
    if (backwards || newAnimalRollingStart) {
      newAnimalRollingStart = false;
      Roll(*animal, eng::ClipPlayMode::Forward);
      StopKey("rollingback");
      PlayKey("rolling");
    }
    // Only x is compared, which is why a goal must lie to the right of the start: one to the left
    // would count as reached at once.
    if (goal->position().x - at.position().x < kEpsilon) Arrive(*animal);
    return;
  }

  if (std::abs(at.position().x - home->position().x) < kEpsilon) {
    StopKey("rollingback");
    // At rest at the start: the roll stands still until the next burst.
    if (SwfSimpleAnimation* r = RollOf(*animal))
      if (eng::VectorClipController* c = r->controller(); c && c->isPlaying()) c->Stop();
    return;
  }
  at.set_position(MoveTowards(at.position(), home->position(), rollingSpeed * dt));
  // Like the forward case, this switches clip and sound once, on the first frame of the way back.
  if (!backwards) {
    Roll(*animal, eng::ClipPlayMode::Backward);
    StopKey("rolling");
    PlayKey("rollingback");
  }
}

// Leaves remainRollingTime as it is, so the next animal uses up the rest of the burst: arriving
// 0.2 s into a 0.5 s burst gives it about 0.3 s.
void SealFindGame::Arrive(FlashObject& animal) {
  // Tested before the increment below, so the sound belongs to the first two animals.
  if (animalIdx < 2) PlayKey("jump01");
  StopKey("rolling");
  if (SwfSimpleAnimator* animator = animal.animator.get()) animator->Play("finish");
  newAnimalRollingStart = true;
  ++animalIdx;
  if (IsAllAnimalArrived()) PlayFinale();
}

void SealFindGame::PlayFinale() {
  StopKey("rolling");
  for (const eng::Handle<eng::GameObject>& h : hideObjs)
    if (eng::GameObject* go = h.get()) VelmoExtensionMethod::SetChildrenAlpha(*go, 0.0f);
  if (SandCastle* castle = sandCastle.get()) castle->Stop();
  if (eng::GameObject* f = finishAnim.get()) f->SetActive(true);
  FlashObject* finaleCrab = crab.get();
  const eng::Transform* goal = crabGoal.get();
  const eng::Transform* home = crabStart.get();
  if (!finaleCrab || !goal || !home) {
    // Without a crab or its two points there is no walk to wait for, so the step completes now
    // instead of hanging.
    Complete();
    return;
  }
  finaleCrab->gameObject().SetActive(true);
  const eng::Handle<FlashObject> crabHandle(finaleCrab);
  const eng::Handle<SealFindGame> self(this);
  // Copied now, so the walk back does not depend on crabStart still being there when the sequence
  // is built or run.
  const eng::Vec3 homeAt = home->position();
  // At the defaults Complete comes after about 6 s: 2 s out, 2 s of dance, 2 s back. The callbacks
  // hold handles because the crab or the step may be gone by then.
  eng::Tween::Sequence()
      .Append(eng::Tween::Move(finaleCrab->transform(), goal->position(), crabMoveDuration))
      .AppendCallback([crabHandle] {
        VelmoEffect::Instance()->ShowTwinkleOnScreen();
        if (FlashObject* c = crabHandle.get())
          if (SwfSimpleAnimator* a = c->animator.get()) a->Play("finish");
      })
      .AppendInterval(CRAB_FINISH_TIME)
      .AppendCallback([crabHandle] {
        if (FlashObject* c = crabHandle.get())
          if (SwfSimpleAnimator* a = c->animator.get()) a->Play("walk");
      })
      .Append(eng::Tween::Move(finaleCrab->transform(), homeAt, crabMoveDuration))
      .AppendCallback([self] {
        if (SealFindGame* step = self.get()) step->Complete();
      })
      .SetTarget(this);
}

void SealFindGame::PlayKey(const char* key) const { AudioController::PlayClipByKeyFor(*this, "SealFindGame", key); }

void SealFindGame::StopKey(const char* key) const {
  if (AudioController* audio = AudioController::Instance())
    if (audio->GetClipByKey(key)) audio->StopClipByKey(key);
}

}  // namespace nautilo
