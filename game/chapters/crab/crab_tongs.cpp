/*
 * Runs the beach game as a state machine of tutorial, play and ending. Enabling the component sets
 * up the tutorial and subscribes to input and item events; an accepted press on the crab leads on
 * to GameStart(), which raises the flags that the collision check and the release handler test.
 * From then on each frame compares the crab's box with the live items: an obstacle goes to Hit(),
 * while trash is told to die and OnObjDied() counts it and starts CutTrash(). Input, collisions,
 * timers and tasks share bMove, bDefeat, bCanUserTouch and bGameRun, so a change to one path
 * affects the others.
 */
#include "game/chapters/crab/crab_tongs.h"

#include <memory>
#include <utility>

#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/core/log.h"
#include "eng/core/time.h"
#include "eng/scene/contain.h"
#include "eng/scene/game_object.h"
#include "eng/scene/templates.h"
#include "eng/scene/transform.h"
#include "eng/scene/world.h"
#include "eng/tween/tween.h"
#include "game/audio/audio_controller.h"
#include "game/chapters/crab/box_overlap.h"
#include "game/chapters/crab/crab_animations.h"
#include "game/chapters/crab/trash_obstacle.h"
#include "game/core/velmo_extension_method.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"
#include "game/input/pointer_extension_method.h"
#include "game/input/position_getter.h"
#include "game/input/user_input.h"
#include "game/presentation/background_mover.h"
#include "game/presentation/ready_and_go_ani.h"
#include "game/presentation/sign.h"
#include "game/presentation/smooth_slider.h"
#include "game/presentation/swf_simple_animator.h"
#include "game/presentation/velmo_effect.h"

namespace nautilo {

namespace {

// Calls fn on the game later (game time), unless the game is gone by then.
template <class F> void After(Crab_Tongs& game, float seconds, F fn) {
  // fn is stored by value and runs after the caller has returned, so a lambda passed here must not
  // capture the caller's locals by reference; it gets the game as its argument instead.
  eng::Tween::DelayedCall(
      seconds,
      [self = eng::Handle<Crab_Tongs>(&game), fn]() mutable {
    if (Crab_Tongs* g = self.get()) fn(*g);
      },
      &game);
}

void DestroyChildren(eng::Transform* parent) {
  if (!parent) return;
  for (int i = 0; i < parent->childCount(); ++i) eng::Destroy(&parent->GetChild(i)->gameObject());
}

}  // namespace

void Crab_Tongs::Awake() {
  // Keys are cut counts, values are generation periods. UpdateObstacleGenValue() looks for an
  // exact key, so a count between two keys keeps the pace already set.
  dicObstacleGenPeriodValue = {{IOBSTACLE_GEN_CHANGE_INDEX0, FOBSTACLE_GEN_TIME_PERIOD0},
                               {IOBSTACLE_GEN_CHANGE_INDEX1, FOBSTACLE_GEN_TIME_PERIOD1},
                               {IOBSTACLE_GEN_CHANGE_INDEX2, FOBSTACLE_GEN_TIME_PERIOD2}};
}

void Crab_Tongs::OnEnable() { InitCrabTons(); }

void Crab_Tongs::OnDisable() { Unsubscribe(); }

void Crab_Tongs::Unsubscribe() {
  if (UserInput* in = UserCrabInputComp.get()) in->onPressed.Remove(this, &Crab_Tongs::OnCrabPressed);
  if (UserInput* in = UserScreenInputComp.get()) in->onReleased.Remove(this, &Crab_Tongs::OnUserReleased);
  if (InteractableObjectController* c = InteractableObjectControllerComp.get()) {
    c->onObjCreated.Remove(this, &Crab_Tongs::OnObjCreated);
    c->onObjDie.Remove(this, &Crab_Tongs::OnObjDied);
  }
}

void Crab_Tongs::InitCrabTons() {
  SetState(CRAB_TONS_STATE::TUTORIAL);
  dtInitGameTime = eng::Time::realtimeAsDouble();
  Unsubscribe();  // a second set-up must not hear every event twice
  if (InteractableObjectController* c = InteractableObjectControllerComp.get()) {
    c->Initialize(std::make_shared<PositionGetter_RandomPoints>(std::vector<eng::Vec3>{UP_SPAWN, DOWN_SPAWN}));
    // Only the first item of a set-up is fixed, as the head of TrashList; OnObjCreated() draws the
    // later ones at random, one ahead.
    if (!TrashList.empty()) c->SetInteractableObject(TrashList.front().get());
    c->onObjCreated.Add(this, &Crab_Tongs::OnObjCreated);
    c->onObjDie.Add(this, &Crab_Tongs::OnObjDied);
  }
  if (UserInput* in = UserCrabInputComp.get()) in->onPressed.Add(this, &Crab_Tongs::OnCrabPressed);
  if (UserInput* in = UserScreenInputComp.get()) in->onReleased.Add(this, &Crab_Tongs::OnUserReleased);
  if (SmoothSlider* gauge = GaugeUISmoothSlider.get()) gauge->gameObject().SetActive(false);
  if (eng::GameObject* go = StartAndGoObj.get()) go->SetActive(false);
}

void Crab_Tongs::SetState(CRAB_TONS_STATE state) {
  if (eCrabState == CRAB_TONS_STATE::TUTORIAL) StopStateTutorial();
  eCrabState = state;
  switch (state) {
    case CRAB_TONS_STATE::TUTORIAL:
      PlayStateTutorial();
      break;
    case CRAB_TONS_STATE::GAME:
      PlayStateGame();
      break;
    case CRAB_TONS_STATE::FISHIAH:
      PlayStateFinish();
      break;
    default:
      break;
  }
}

// bTutorialCheck stays false until GameStart(); while it is, releases move nothing and a press on
// the crab can only start the game.
void Crab_Tongs::PlayStateTutorial() {
  bTutorialCheck = false;
  bCanUserTouch = true;
  if (eng::GameObject* go = TutorialObj.get()) go->SetActive(true);
  PlayKey("bgm_crab01");
  PlayKey("movecrab");
}

void Crab_Tongs::StopStateTutorial() {
  if (eng::GameObject* go = TutorialObj.get()) go->SetActive(false);
}

void Crab_Tongs::OnCrabPressed(const UserInputEventData& /*data*/) {
  // With set-up at 100.0 s, a press at 103.9 is dropped and one at 104.0 passes.
  if (eng::Time::realtimeAsDouble() - dtInitGameTime < CRAB_PRESS_GUARD) return;
  // During the opening the state is already GAME while bTutorialCheck is still false, so further
  // presses reach the return and cannot start the opening twice. Once play runs, a press only
  // makes a sound.
  if (!bTutorialCheck) {
    if (bCanUserTouch && eCrabState == CRAB_TONS_STATE::TUTORIAL) SetState(CRAB_TONS_STATE::GAME);
    return;
  }
  PlayKey("crab_touch");
}

void Crab_Tongs::PlayStateGame() {
  eng::GameObject* go = StartAndGoObj.get();
  if (!go) {
    // Without the opening the play still starts.
    GameStart();
    return;
  }
  go->SetActive(true);
}

void Crab_Tongs::GameStart() {
  if (bTutorialCheck) return;  // the opening's end arrives once
  bGameRun = true;
  bTutorialCheck = true;
  for (BackGroundMover* layer : Layers()) layer->StartMove(0);
  if (BackGroundMover* wave = BgMoverWave.get())
    if (eng::VectorClipController* front = SwfClipCtrlWave.get()) {
      const auto clips = wave->gameObject().GetComponentsInChildren<eng::VectorClipController>(true);
      // The foreground wave joins the wave layer's tile clip at its frame.
      if (clips.size() >= 2) front->GotoAndPlay(clips[1]->currentFrame());
      else front->Play();
    }
  if (SmoothSlider* gauge = GaugeUISmoothSlider.get()) gauge->gameObject().SetActive(true);
  if (InteractableObjectController* c = InteractableObjectControllerComp.get()) c->Play();
  if (SwfSimpleAnimator* crab = CrabSwfAnim.get()) crab->Play("walk");
  bCanUserTouch = true;
}

void Crab_Tongs::OnObjCreated(InteractableObject& item) {
  if (eng::Transform* parent = ObstacleGenerateSpotTransform.get()) item.transform().SetParent(parent, true);
  if (InteractableObjectController* c = InteractableObjectControllerComp.get())
    if (auto next = VelmoExtensionMethod::SelectRandom(TrashList)) c->SetInteractableObject(next->get());
  auto* trash = item.GetComponent<TrashObstacle>();
  if (trash && !trash->IsObstacle()) {
    eng::Transform& t = item.transform();
    eng::Tween::Scale(t, t.localScale() * 1.2f, 1.0f).SetLoops(-1, eng::LoopType::Yoyo);
  }
}

void Crab_Tongs::OnUserReleased(const UserInputEventData& data) {
  if (!data.pointer) return;
  ReleaseAt(PointerExtensionMethod::WrapPointer(*data.pointer).worldPosition.y);
}

// With the line at -1.43, a release at y -1.0 means the upper lane, and one at -1.43 or below
// means the lower. A release on the side the crab is already on does nothing, and one that comes
// while touch is locked or the crab is moving is dropped, not queued.
void Crab_Tongs::ReleaseAt(float worldY) {
  if (!bTutorialCheck || !bCanUserTouch || bMove) return;
  eng::GameObject* crab = CrabObj.get();
  if (!crab) return;
  const bool up = worldY > FUSER_INPUT_LINE;
  if (up == bCrapUpState) return;
  bCrapUpState = up;
  // Held until the tween completes: it drops further releases and also switches collisions off, so
  // the crab meets no items between lanes.
  bMove = true;
  PlayKey("crab_runCrab");
  // Only the upward change speeds up.
  const float duration = up ? ICRAB_MOVE_DURATION_TIME / fIncreateVelocityRatio : ICRAB_MOVE_DURATION_TIME;
  // After the first speed-up the way up takes 0.6 / 1.2 = 0.5 s, the way down still 0.6 s. This
  // completion is the one place that clears bMove, so without it the crab could neither move nor
  // collide again.
  eng::Tween::MoveY(crab->transform(), up ? CRAB_UP_Y : CRAB_DOWN_Y, duration)
      .OnComplete([self = eng::Handle<Crab_Tongs>(this)] {
        if (Crab_Tongs* game = self.get()) {
          game->bMove = false;
          game->StopKey("crab_runCrab");
        }
      });
}

void Crab_Tongs::Update() {
  CheckColWithCrab();
  // Only the time is counted here; WaitForEndCrabCutState() acts when it runs out. Each cut writes
  // CUT_TIME again, so a second cut 0.5 s after the first makes the slicing last 1.2 s in all.
  if (bIsCutting) fCutEndTime -= eng::Time::deltaTime();
}

void Crab_Tongs::CheckColWithCrab() {
  InteractableObjectController* c = InteractableObjectControllerComp.get();
  const eng::BoxCollider2D* crabBox = CrabCollider.get();
  if (!c || !crabBox) return;
  // A copy: a cut changes the live list.
  const std::vector<eng::Handle<InteractableObject>> live = c->activeObjects;
  for (const auto& handle : live) {
    InteractableObject* item = handle.get();
    // The flags are tested for each item and not once before the loop, since one item can change
    // them: after Hit() sets bDefeat, the rest of the list is passed over.
    if (!item || !bGameRun || bDefeat || bMove) continue;
    const eng::Collider2D* box = item->Range.get();
    if (!box || !BoxesMeet(crabBox->bounds(), box->bounds())) continue;
    bCanUserTouch = false;
    auto* trash = item->GetComponent<TrashObstacle>();
    // The same item does not act twice in a row. Hit() leaves its obstacle alive, and without this
    // test one still overlapping when the blink ends would hit again.
    if (!trash || trash == prevTrashObstacle.get()) continue;
    prevTrashObstacle = trash;
    if (trash->IsObstacle()) Hit();
    else if (!item->IsDie()) item->Die();
  }
}

// Keeps collisions off for four blink steps, 1.2 s, until the last timer clears bDefeat. A cut
// still running is ended first: zeroing fCutEndTime lets WaitForEndCrabCutState() go on and play
// the walk again.
void Crab_Tongs::Hit() {
  fCutEndTime = 0;
  ClearCutLooks();
  bDefeat = true;
  // The sign is contained because the timers below must be set even if it fails: the last one
  // alone clears bDefeat.
  eng::Contain("showing the wrong sign", this, [&] {
    Sign* sign = Sign::CreateSignObject(SIGN_TYPE::Wrong, true, true);
    if (eng::GameObject* crab = CrabObj.get()) sign->transform().SetParent(&crab->transform(), false);
    sign->transform().set_localPosition({0, 0, 0});
  });
  // Slowing and restoring are two multiplications, 5.0 to 3.0 and back to 5.0, so an earlier
  // speed-up survives. SLOW_TIME, 0.7 s, must stay below the 1.2 s of the blink, so that no cut or
  // second hit changes the speeds in between.
  ScaleSpeeds(FBG_SLOW_RATE);
  After(*this, SLOW_TIME, [](Crab_Tongs& g) { g.ScaleSpeeds(1 / FBG_SLOW_RATE); });
  auto blink = [](float alpha) {
    return [alpha](Crab_Tongs& g) {
      if (eng::VectorClip* clip = g.swfClipCrab.get()) clip->set_alpha(alpha);
    };
  };
  blink(0)(*this);
  After(*this, BLINK_STEP, blink(1));
  After(*this, 2 * BLINK_STEP, blink(0));
  After(*this, 3 * BLINK_STEP, blink(1));
  After(*this, 4 * BLINK_STEP, [](Crab_Tongs& g) {
    g.bDefeat = false;
    g.bCanUserTouch = true;
  });
}

void Crab_Tongs::OnObjDied(InteractableObject& item) {
  eng::Destroy(&item.gameObject());
  if (eng::GameObject* crab = CrabObj.get()) {
    const eng::Vec3 at = crab->transform().position();
    eng::Contain("showing the bling", this, [&] {
      VelmoEffect::Instance()->ShowBling({at.x, at.y + 2.5f}, 1.2f, 1.7f, 0, 1, true);
    });
  }
  // Counted before anything tests it, so the twentieth cut already reads 20 both in the check
  // below and in CutTrash().
  ++curSlicedTrash;
  if (SmoothSlider* gauge = GaugeUISmoothSlider.get()) gauge->AddProgress(1.0f / IMAX_GAUGE, 0.3f);
  if (curSlicedTrash != IMAX_GAUGE) {
    UpdateObstacleGenValue();
    UpdateObjectMoveVelocity();
  }
  StartTask(CutTrash(item.GetComponent<TrashObstacle>()));
}

void Crab_Tongs::UpdateObstacleGenValue() {
  const auto entry = dicObstacleGenPeriodValue.find(curSlicedTrash);
  InteractableObjectController* c = InteractableObjectControllerComp.get();
  if (entry == dicObstacleGenPeriodValue.end() || !c) return;
  // At 5 cuts the period becomes 1.5 and the deviation 1.5 / 3 * 0.5 = 0.25; at 10 cuts they are
  // 1.0 and about 0.17. The controller is stopped while both change and plays again 2.5 s later,
  // so each change of pace comes with a pause.
  c->Stop();
  c->genTime = entry->second;
  c->deviation = entry->second / 3 * 0.5f;
  After(*this, GEN_RESTART_DELAY, [](Crab_Tongs& g) {
    // Not after the play: the ending has stopped the controller for good.
    if (InteractableObjectController* ctrl = g.InteractableObjectControllerComp.get(); ctrl && g.bGameRun) ctrl->Play();
  });
}

// Speed-ups compound: a layer at 5.0 goes to 6.0 at 7 cuts and to 7.2 at 12.
// fIncreateVelocityRatio itself stays 1.2 after the second, so the crab's way up gets faster only
// once.
void Crab_Tongs::UpdateObjectMoveVelocity() {
  if (curSlicedTrash != SPEED_UP_CUTS[0] && curSlicedTrash != SPEED_UP_CUTS[1]) return;
  fIncreateVelocityRatio = FBACKGROUND_VELOCITY_INCREASE_RATE;
  ScaleSpeeds(fIncreateVelocityRatio);
}

void Crab_Tongs::ActiveEffect() {
  eng::GameObject* effect = SliceEffectObj.get();
  if (!effect) return;
  for (auto* clip : effect->GetComponentsInChildren<eng::VectorClipController>(true)) clip->PlayFromStart();
}

// Shows one cut and, at the twentieth, closes the play. The item is read through its handle before
// the first co_await and not after it, since OnObjDied() has already asked for its destruction.
eng::Task Crab_Tongs::CutTrash(eng::Handle<TrashObstacle> trash) {
  fCutEndTime = CUT_TIME;
  // One waiting task serves overlapping cuts: a second cut only renews fCutEndTime, which keeps
  // the first task waiting.
  if (!bIsCutting) {
    bIsCutting = true;
    StartTask(WaitForEndCrabCutState());
  }
  bCanUserTouch = false;
  if (SwfSimpleAnimator* crab = CrabSwfAnim.get()) crab->Play("slice");
  ActiveEffect();
  ClearCutLooks();
  PlayKey("cutshutter");

  eng::Handle<eng::GameObject> look;
  const TrashObstacle* item = trash.get();
  eng::Transform* spot = CuttedObstacleGenerateSpotTransform.get();
  if (item && spot && item->iIndex >= 0 && item->iIndex < static_cast<int>(CuttedTrashList.size()))
    if (const eng::GameObject* source = CuttedTrashList[static_cast<size_t>(item->iIndex)].get())
      // A broken look must not stop the count: the twentieth cut still ends the play.
      eng::Contain("showing the cut look", this, [&] {
        eng::GameObject* made = eng::Instantiate(source, spot, false);
        made->transform().set_localPosition({0, 0, 0});
        made->transform().set_localScale(made->transform().localScale() * 1.2f);
        look = made;
      });
  if (curSlicedTrash == IMAX_GAUGE) {
    // With bGameRun false, collisions stop and WaitForEndCrabCutState() takes its ending branch
    // when the 0.7 s are over. That task may have been started above, before this line, but it
    // reads the flag only after its wait.
    bGameRun = false;
    bCanUserTouch = false;
    co_return;  // the cut look stays until the ending removes it
  }
  co_await eng::WaitSeconds{CUT_TIME};
  eng::Destroy(look);
}

// Waits out the slicing, however often it is renewed, then chooses between walking on and the
// ending. A twentieth cut that lands during an earlier one is noticed too, as bGameRun is read
// last.
eng::Task Crab_Tongs::WaitForEndCrabCutState() {
  while (fCutEndTime > 0) co_await eng::NextFrame{};
  if (bGameRun) {
    fCutEndTime = 0;
    bIsCutting = false;
    bCanUserTouch = true;
    if (SwfSimpleAnimator* crab = CrabSwfAnim.get()) crab->Play("walk");
  } else {
    ClearCutLooks();
    SetState(CRAB_TONS_STATE::FISHIAH);
  }
}

// Plays the ending on one timeline counted from this call: the crab's first move ends at 2 s, the
// companions then walk for 6 and 5 s, until 8 and 7 s, the finish poses follow at 9 s, the wave at
// 15 s and Complete() at 16 s. The timers are independent, so changing one duration does not shift
// the later steps.
void Crab_Tongs::PlayStateFinish() {
  if (InteractableObjectController* c = InteractableObjectControllerComp.get()) {
    c->DestroyAllWithFade(0.3f);
    c->Stop();
  }
  bCanUserTouch = false;
  // Fixed values drop the factors that ScaleSpeeds() has gathered. StartMove() must follow,
  // because a mover keeps the speed it last eased to.
  if (BackGroundMover* m = BgMoverCloud.get()) m->maxMovementSpeed = FBG_CLOUD_VELOCITY;
  if (BackGroundMover* m = BgMoverSand.get()) m->maxMovementSpeed = FBG_SAND_VELOCITY;
  if (BackGroundMover* m = BgMoverWave.get()) m->maxMovementSpeed = FBG_WAVE_VELOCITY;
  if (eng::VectorClipController* walk = WalkClip()) walk->set_playbackRate(1);
  for (BackGroundMover* layer : Layers()) layer->StartMove(0);
  if (SmoothSlider* gauge = GaugeUISmoothSlider.get()) VelmoExtensionMethod::FadeChildren(gauge->gameObject(), 0, 1);

  eng::Transform* sand = BgMoverSand ? &BgMoverSand->transform() : nullptr;
  // As children of the sand layer, the companions move with it until it stops.
  auto bringIn = [sand](eng::GameObject* who, eng::Transform* from) {
    if (!who) return;
    if (from) who->transform().set_position(from->position());
    if (sand) who->transform().SetParent(sand, true);
  };
  bringIn(TamloObj.get(), TamloEndGenTransform.get());
  bringIn(NuboObj.get(), NuboEndGenTransform.get());

  auto play = [](eng::GameObject* who, const char* anim) {
    if (who)
      if (auto* animator = who->GetComponent<SwfSimpleAnimator>()) animator->Play(anim);
  };
  auto moveTo = [](eng::GameObject* who, eng::Transform* to, float seconds) {
    if (who && to) return eng::Tween::Move(who->transform(), to->position(), seconds);
    return eng::TweenHandle{};
  };

  if (SwfSimpleAnimator* crab = CrabSwfAnim.get()) crab->Play("walk");
  PlayKey("endingstart");
  if (eng::TweenHandle arrive = moveTo(CrabObj.get(), CrabFinishTransform.get(), 2)) {
    arrive.OnComplete([self = eng::Handle<Crab_Tongs>(this)] {
      Crab_Tongs* g = self.get();
      if (!g) return;
      for (BackGroundMover* layer : g->Layers()) layer->StopMove(0);
      if (eng::VectorClipController* walk = g->WalkClip()) walk->Stop();
      if (SwfSimpleAnimator* crab = g->CrabSwfAnim.get()) {
        eng::Tween::Scale(crab->transform(), eng::Vec3{1.03f, 1.03f, 1.03f}, 1).SetLoops(10, eng::LoopType::Yoyo);
      }
    });
  }
  After(*this, 2, [play, moveTo](Crab_Tongs& g) {
    g.PlayKey("crab_goodjob");
    play(g.TamloObj.get(), "walk");
    play(g.NuboObj.get(), "walk");
    moveTo(g.TamloObj.get(), g.TamloFinishTransform.get(), 6);
    moveTo(g.NuboObj.get(), g.NuboFinishTransform.get(), 5);
    moveTo(g.CrabObj.get(), g.CrabFinishTransform.get(), 3);
  });
  After(*this, 5, [](Crab_Tongs& g) { g.PlayKey("crab_nubogoodjob"); });
  After(*this, 9, [play](Crab_Tongs& g) {
    g.PlayKey("ending");
    play(g.TamloObj.get(), "finish");
    play(g.NuboObj.get(), "finish");
    if (SwfSimpleAnimator* crab = g.CrabSwfAnim.get()) crab->Play("finish");
  });
  After(*this, 15, [](Crab_Tongs& g) {
    g.PlayKey("wave");
    if (eng::VectorClipController* wave = g.SwfClipCtrlEndingWave.get()) wave->PlayFromStart();
  });
  After(*this, 16, [](Crab_Tongs& g) { g.Complete(); });
}

void Crab_Tongs::ScaleSpeeds(float factor) {
  for (BackGroundMover* layer : Layers()) {
    layer->maxMovementSpeed *= factor;
    // The mover cruises at the speed it last eased to: a running layer takes
    // the new cruising speed at once.
    if (layer->currentMovementSpeed > 0) layer->StartMove(0);
  }
  if (eng::VectorClipController* walk = WalkClip()) walk->set_playbackRate(walk->playbackRate() * factor);
}

eng::VectorClipController* Crab_Tongs::WalkClip() const {
  SwfSimpleAnimator* crab = CrabSwfAnim.get();
  SwfSimpleAnimation* walk = crab ? crab->GetAnim("walk") : nullptr;
  return walk ? walk->controller() : nullptr;
}

// Callers can use each pointer untested, but only for the moment: the list holds raw pointers and
// is built anew for each use.
std::vector<BackGroundMover*> Crab_Tongs::Layers() const {
  std::vector<BackGroundMover*> out;
  for (const auto* h : {&BgMoverCloud, &BgMoverSand, &BgMoverWave})
    if (BackGroundMover* m = h->get()) out.push_back(m);
  return out;
}

void Crab_Tongs::ClearCutLooks() { DestroyChildren(CuttedObstacleGenerateSpotTransform.get()); }

void Crab_Tongs::PlayKey(const char* key) const { AudioController::PlayClipByKeyFor(*this, "Crab_Tongs", key); }

void Crab_Tongs::StopKey(const char* key) const {
  if (AudioController* audio = AudioController::Instance())
    eng::Contain(std::string("stopping \"") + key + "\"", this, [&] { audio->StopClipByKey(key); });
}

void Crab_Tongs::CollectMissingBindings(std::vector<std::string>& missing) const {
  Require(missing, CrabObj.get(), "CrabObj");
  const SwfSimpleAnimator* crab = CrabSwfAnim.get();
  Require(missing, crab, "CrabSwfAnim");
  // When the animator itself is missing, only that is reported and not its three animations as
  // well.
  for (const char* anim : {"walk", "slice", "finish"})
    Require(missing, !crab || FindCrabAnimation(&crab->gameObject(), anim), anim);
  Require(missing, swfClipCrab.get(), "swfClipCrab");
  Require(missing, CrabCollider.get(), "CrabCollider");
  for (const auto& [friendObj, name] : {std::pair{&TamloObj, "TamloObj"}, std::pair{&NuboObj, "NuboObj"}}) {
    const eng::GameObject* go = friendObj->get();
    Require(
        missing,
        go && go->GetComponent<SwfSimpleAnimator>() && FindCrabAnimation(go, "walk") && FindCrabAnimation(go, "finish"),
        name);
  }
  Require(missing, TamloEndGenTransform.get(), "TamloEndGenTransform");
  Require(missing, NuboEndGenTransform.get(), "NuboEndGenTransform");
  Require(missing, TamloFinishTransform.get(), "TamloFinishTransform");
  Require(missing, NuboFinishTransform.get(), "NuboFinishTransform");
  Require(missing, CrabFinishTransform.get(), "CrabFinishTransform");
  Require(missing, TutorialObj.get(), "TutorialObj");
  Require(missing, UserCrabInputComp.get(), "UserCrabInputComp");
  Require(missing, UserScreenInputComp.get(), "UserScreenInputComp");
  Require(missing, BgMoverCloud.get(), "BgMoverCloud");
  Require(missing, BgMoverSand.get(), "BgMoverSand");
  Require(missing, BgMoverWave.get(), "BgMoverWave");
  Require(missing, SwfClipCtrlWave.get(), "SwfClipCtrlWave");
  Require(missing, SwfClipCtrlEndingWave.get(), "SwfClipCtrlEndingWave");
  Require(missing, GaugeUISmoothSlider.get(), "GaugeUISmoothSlider");
  // Its end callback starts the play: without it the opening never ends.
  const eng::GameObject* readyGo = StartAndGoObj.get();
  Require(missing, readyGo && readyGo->GetComponent<ReadyAndGoAni>(), "StartAndGoObj");
  Require(missing, InteractableObjectControllerComp.get(), "InteractableObjectControllerComp");
  // An empty list fails at once. Each entry needs a TrashObstacle; an obstacle needs no cut look,
  // while trash with iIndex 3 needs at least four entries in CuttedTrashList, with the fourth one
  // set.
  bool cutLooks = !TrashList.empty();
  for (const auto& item : TrashList) {
    const InteractableObject* o = item.get();
    const TrashObstacle* mark = o ? o->GetComponent<TrashObstacle>() : nullptr;
    cutLooks = cutLooks && mark &&
               (mark->IsObstacle() ||
                (mark->GetIndex() >= 0 && static_cast<size_t>(mark->GetIndex()) < CuttedTrashList.size() &&
                 CuttedTrashList[static_cast<size_t>(mark->GetIndex())].get()));
  }
  Require(missing, cutLooks, "TrashList");
  Require(missing, ObstacleGenerateSpotTransform.get(), "ObstacleGenerateSpotTransform");
  Require(missing, CuttedObstacleGenerateSpotTransform.get(), "CuttedObstacleGenerateSpotTransform");
  Require(missing, SliceEffectObj.get(), "SliceEffectObj");
}

}  // namespace nautilo
