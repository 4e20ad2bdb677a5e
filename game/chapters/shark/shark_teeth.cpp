/*
 * Turns the events of a tooth-cleaning game into sounds, effects and the end of the step. OnEnable
 * fills the game's two callback slots and subscribes to its spawner's touch and die events;
 * OnDisable clears the slots and unsubscribes, so the two must stay paired. Hammer and germ events
 * only produce feedback, while the game's completion callback leads through OnTeethClean to a
 * delayed Complete. isCleaned lets that ending run once.
 */
#include "game/chapters/shark/shark_teeth.h"

#include "eng/anim/skeleton_animation.h"
#include "eng/scene/transform.h"
#include "eng/tween/tween.h"
#include "eng/tween/tweens.h"
#include "game/audio/audio_controller.h"
#include "game/presentation/velmo_effect.h"

namespace nautilo {

namespace {

// The game's spawner, looked up here: the game may not have woken yet.
InteractableObjectController* GermsOf(TeethGame& game) { return game.GetComponent<InteractableObjectController>(); }

}  // namespace

void Shark_Teeth::Start() { PlayKey("narr_shark_teeth"); }

void Shark_Teeth::OnEnable() {
  TeethGame* game = teethGame.get();
  if (!game) return;
  // The game keeps these callbacks, so they hold a handle and check it instead of capturing a bare
  // this.
  const eng::Handle<Shark_Teeth> self(this);
  game->onComplete = [self] {
    if (Shark_Teeth* step = self.get()) step->OnTeethClean();
  };
  game->onHammerAction = [self] {
    if (Shark_Teeth* step = self.get()) step->OnHammer();
  };
  if (InteractableObjectController* germs = GermsOf(*game)) {
    germs->onObjTouch.Add(this, &Shark_Teeth::OnGermTouched);
    germs->onObjDie.Add(this, &Shark_Teeth::OnGermDie);
  }
}

void Shark_Teeth::OnDisable() {
  TeethGame* game = teethGame.get();
  if (!game) return;
  game->onComplete = nullptr;
  game->onHammerAction = nullptr;
  if (InteractableObjectController* germs = GermsOf(*game)) {
    germs->onObjTouch.Remove(this, &Shark_Teeth::OnGermTouched);
    germs->onObjDie.Remove(this, &Shark_Teeth::OnGermDie);
  }
}

void Shark_Teeth::OnHammer() { PlayKey("hammer"); }

void Shark_Teeth::OnGermTouched(InteractableObject& germ) {
  PlayKey("germ_squash");
  auto* look = germ.GetComponentInChildren<eng::SkeletonAnimation>();
  // A child skeleton is squashed in preference to the germ's root, which is scaled only when there
  // is no such child.
  eng::Transform& t = look ? look->transform() : germ.transform();
  // A squash still running ends first, so squashes never drift the size.
  eng::Tweens::Kill(eng::TweenTag(&t), true);
  eng::Tween::PunchScale(t, {SQUASH, -SQUASH, 0}, SQUASH_TIME, 6, 0.6f);
}

void Shark_Teeth::OnGermDie(InteractableObject& germ) {
  PlayKey("germ_pop");
  VelmoEffect::Instance()->ShowBling(germ.transform().position().xy(), 1.2f, 1.7f, 0, 1, false);
}

void Shark_Teeth::OnTeethClean() {
  // Nothing here clears isCleaned, so a later report, even after the step is enabled again, cannot
  // schedule a second Complete.
  if (isCleaned) return;
  isCleaned = true;
  VelmoEffect::Instance()->ShowTwinkleOnScreen();
  PlayKey("narr_shark_teeth_clean");
  // Tagged with this step: the delay dies with it.
  eng::Tween::DelayedCall(
      COMPLETE_DELAY,
      [self = eng::Handle<Shark_Teeth>(this)] {
    if (Shark_Teeth* step = self.get()) step->Complete();
      },
      this);
}

void Shark_Teeth::CollectMissingBindings(std::vector<std::string>& missing) const {
  const TeethGame* game = teethGame.get();
  Require(missing, game != nullptr, "teethGame");
  // The checks below read through the game, so a missing one is reported alone.
  if (!game) return;
  // The game's own wiring: without it no germ comes, or none can go.
  Require(missing, game->GetComponent<InteractableObjectController>() != nullptr, "teethGame's spawner");
  Require(missing, !game->germTemplates.empty(), "teethGame.germTemplates");
  Require(missing, game->germMoveRange.get() != nullptr, "teethGame.germMoveRange");
  Require(missing, game->hammer.get() != nullptr, "teethGame.hammer");
}

void Shark_Teeth::PlayKey(const char* key) const { AudioController::PlayClipByKeyFor(*this, "Shark_Teeth", key); }

}  // namespace nautilo
