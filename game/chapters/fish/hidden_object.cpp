/*
 * Dresses a crossing item as a fish or as trash and moves it from one spot to the other. FishInit
 * or TrashInit must come before Move, since they store the spots that Move reads. UnInit gives the
 * spots back when the item is caught or destroyed.
 */
#include "game/chapters/fish/hidden_object.h"

#include "eng/core/random.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"
#include "eng/scene/world.h"
#include "eng/tween/tween.h"

namespace nautilo {

void HiddenObject::Awake() {
  if (!swfClip) swfClip = gameObject().GetComponentInChildren<eng::VectorClip>(true);
  if (!swfClipCtrl) swfClipCtrl = gameObject().GetComponentInChildren<eng::VectorClipController>(true);
  if (!spriteRen) spriteRen = gameObject().GetComponentInChildren<eng::SpriteRenderer>(true);
}

void HiddenObject::ShowLook(bool fish) {
  if (eng::VectorClip* clip = swfClip.get()) clip->gameObject().SetActive(fish);
  if (eng::SpriteRenderer* ren = spriteRen.get()) ren->gameObject().SetActive(!fish);
}

void HiddenObject::FishInit(std::shared_ptr<eng::ClipAsset> clip, FishMovePathSpot* start, FishMovePathSpot* end) {
  if (eng::VectorClip* look = swfClip.get()) look->set_clip(std::move(clip));
  startSpot = start;
  endSpot = end;
  ShowLook(true);
  if (eng::VectorClipController* ctrl = swfClipCtrl.get()) ctrl->Play();
  eHiddenObjectType = EHIDDEN_OBJECT_TYPE::FISH;
}

void HiddenObject::TrashInit(std::shared_ptr<eng::Sprite> sprite, FishMovePathSpot* start, FishMovePathSpot* end) {
  if (eng::SpriteRenderer* ren = spriteRen.get()) ren->set_sprite(std::move(sprite));
  startSpot = start;
  endSpot = end;
  ShowLook(false);
  eHiddenObjectType = EHIDDEN_OBJECT_TYPE::TRASH;
}

void HiddenObject::UnInit() {
  if (FishMovePathSpot* spot = startSpot.get()) spot->bCanUsePath = true;
  if (FishMovePathSpot* spot = endSpot.get()) spot->bCanUsePath = true;
  // Clearing the handles makes a second call harmless: without it, the destroy that follows a
  // catch could free a spot another item has taken meanwhile.
  startSpot = {};
  endSpot = {};
}

void HiddenObject::Move(float speed) {
  _canCheckCol = true;
  const FishMovePathSpot* start = startSpot.get();
  const FishMovePathSpot* end = endSpot.get();
  if (!start || !end || speed <= 0) return;
  const eng::Vec3 to = end->transform().position();
  // The factor stretches the time, not the route: with spots 9 units apart, a factor of 1 and
  // speed 1.5, the crossing takes 6 s.
  const float d =
      eng::Random::Current().Range(MIN_PATH_FACTOR, MAX_PATH_FACTOR) * (to - start->transform().position()).Length();
  // Across, it leaves the sea: its destroy frees the spots (OnDestroyFish).
  eng::Tween::Move(transform(), to, d / speed).OnComplete([self = eng::Handle<HiddenObject>(this)] {
    if (HiddenObject* item = self.get()) eng::Destroy(&item->gameObject());
  });
  // The clip keeps pace with the crossing: speed 1.5 plays it at 0.75, speed 2.25 at 1.125.
  if (eng::VectorClipController* ctrl = swfClipCtrl.get()) ctrl->set_playbackRate(speed * 0.5f);
}

}  // namespace nautilo
