/*
 * Runs a spawn-and-catch loop whose difficulty follows the gauge. Awake hooks the input and
 * spawner events; Start checks the bindings and sets the spawner going. The create event then puts
 * an item on a pair of free spots, Update moves the companion and retunes the spawner, and
 * FixedUpdate tests for a touch, which leads through the die event to the count and the gauge.
 * bGameStart and _finished mark the phases. Items share the spots through bCanUsePath, so an item
 * that leaves must give its spots back through UnInit.
 */
#include "game/chapters/fish/fish_find2.h"

#include <cmath>

#include "eng/core/error.h"
#include "eng/core/random.h"
#include "eng/scene/contain.h"
#include "eng/scene/transform.h"
#include "eng/scene/world.h"
#include "eng/tween/tween.h"
#include "game/audio/audio_controller.h"
#include "game/chapters/crab/box_overlap.h"
#include "game/core/velmo_extension_method.h"
#include "game/input/pointer_extension_method.h"
#include "game/input/position_getter.h"
#include "game/presentation/sign.h"
#include "game/presentation/velmo_effect.h"

namespace nautilo {

namespace {

eng::Vec2 WorldPoint(PointerActionInfo& pointer) { return PointerExtensionMethod::WrapPointer(pointer).worldPosition; }

}  // namespace

// The comparisons are strict, so a value of exactly 0.5 falls through to the 0.3 row. Eight fish
// add 8 * 0.04 = 0.32 to an empty gauge, which shortens the period from 0.5 to 0.4. Periods must
// differ between rows, because UpdateGeneration recognises a row by its period alone.
Fish_Find2::GenerationRow Fish_Find2::GetGenerationRow(float gauge) {
  if (gauge > 0.8f) return {0.2f, 0.15f, 2.25f};
  if (gauge > 0.5f) return {0.3f, 0.25f, 2.1f};
  if (gauge > 0.3f) return {0.4f, 0.35f, 1.8f};
  return {FFISH_GEN_TIME, 0.45f, 1.5f};
}

void Fish_Find2::Awake() { InitFishFind2(); }

// Hooked in Awake because GameStart, called from Start, sets the spawner going and OnCreateFish
// must be listening by then. An unset handle is passed over here and reported by GameStart.
void Fish_Find2::InitFishFind2() {
  if (UserInput* input = userInput.get()) {
    input->onPressed.Add(this, &Fish_Find2::OnPressCharacter);
    input->onReleased.Add(this, &Fish_Find2::OnReleasedCharacter);
  }
  if (InteractableObjectController* c = interactableObjectController.get()) {
    c->onObjCreated.Add(this, &Fish_Find2::OnCreateFish);
    c->onObjDie.Add(this, &Fish_Find2::OnDieFish);
    c->onObjDestroy.Add(this, &Fish_Find2::OnDestroyFish);
  }
}

// chrClip and endCharaterEffect are not listed: the game runs without them, and their uses check
// for null. GameStart names only the first entry, so the order here decides which gap is reported.
void Fish_Find2::CollectMissingBindings(std::vector<std::string>& missing) const {
  if (!userInput) missing.emplace_back("userInput");
  if (!characterObj) missing.emplace_back("characterObj");
  if (!interactableObjectController) missing.emplace_back("interactableObjectController");
  if (movePathSpots.empty()) missing.emplace_back("movePathSpots");
  if (!smoothSlider) missing.emplace_back("smoothSlider");
  if (!sceneChangeEffect) missing.emplace_back("sceneChangeEffect");
  if (fishSwfClipAssets.empty()) missing.emplace_back("fishSwfClipAssets");
  if (trashSprites.empty()) missing.emplace_back("trashSprites");
}

void Fish_Find2::Start() {
  GameStart();
  PlayKey("fish_zuri_find2");
}

void Fish_Find2::GameStart() {
  std::vector<std::string> missing;
  CollectMissingBindings(missing);
  if (!missing.empty())
    throw eng::ArgumentError("Fish_Find2 on " + eng::DescribeObject(&gameObject()) + ": the scene left " + missing[0] +
                             " unset; wire the companion, its grip, the spawner, the spots, the gauge, the "
                             "transition and the looks");
  if (eng::GameObject* end = endCharaterEffect.get()) end->SetActive(false);
  if (eng::GameObject* change = sceneChangeEffect.get()) change->SetActive(false);
  InteractableObjectController* c = interactableObjectController.get();
  c->Initialize(std::make_shared<PositionGetter_Point>(SPAWN_POINT));
  const GenerationRow row = GetGenerationRow(smoothSlider->Value());
  c->genTime = row.period;
  c->deviation = row.deviation;
  c->Play();
  bGameStart = true;
  _prevCheckPosition = characterObj->transform().position();
  StartTask(CMoveCheck());
}

void Fish_Find2::OnPressCharacter(const UserInputEventData& data) {
  if (!data.pointer || _finished) return;
  eng::GameObject* character = characterObj.get();
  if (!character) return;
  curDragPointer = data.pointer;
  _prevPointerScreenX = data.pointer->currentPosition.x;
  const eng::Vec3 at = character->transform().position();
  // Keeps the grip point: with the pointer at (3, 2) and the companion at (2, 1) the offset is (1,
  // 1), so a drag to (5, 2) puts the companion at (4, 1).
  dragPointerAndCharacterOffset = WorldPoint(*data.pointer) - eng::Vec2{at.x, at.y};
}

void Fish_Find2::OnReleasedCharacter(const UserInputEventData& data) {
  // A finger that lost the drag to a newer press ends nothing.
  if (!curDragPointer || data.pointer != curDragPointer) return;
  // CMoveCheck leaves the sound alone while nothing is dragged, so the release has to stop it.
  StopKey("move");
  isPlayMovingSound = false;
  curDragPointer.reset();
}

void Fish_Find2::Update() {
  if (curDragPointer) MoveAccordingToPointer(curDragPointer);
  if (bGameStart && !_finished) UpdateGeneration();
}

void Fish_Find2::MoveAccordingToPointer(const std::shared_ptr<PointerActionInfo>& pointer) {
  eng::GameObject* character = characterObj.get();
  if (!pointer || !character) return;
  const float x = pointer->currentPosition.x;
  // Compares with the previous frame, not with the press: a move of 1 or less in a frame does not
  // turn the look, which keeps a trembling finger from flipping it.
  if (std::fabs(x - _prevPointerScreenX) > 1) {
    if (eng::VectorClipController* look = chrClip.get())
      look->transform().set_localEulerAngles({0, x > _prevPointerScreenX ? 0.0f : 180.0f, 0});
  }
  _prevPointerScreenX = x;
  const eng::Vec2 to = WorldPoint(*pointer) - dragPointerAndCharacterOffset;
  character->transform().set_position({to.x, to.y, 0});
}

eng::Task Fish_Find2::CMoveCheck() {
  while (bGameStart) {
    if (curDragPointer) {
      const eng::Vec2 now = WorldPoint(*curDragPointer);
      if ((now - eng::Vec2{_prevCheckPosition.x, _prevCheckPosition.y}).Length() > MOVE_SOUND_DISTANCE) {
        // The flag lets the sound start once per stretch of fast movement rather than again at
        // each check.
        if (!isPlayMovingSound) {
          isPlayMovingSound = true;
          PlayKey("move");
        }
      } else {
        StopKey("move");
        isPlayMovingSound = false;
      }
    }
    if (eng::GameObject* character = characterObj.get()) _prevCheckPosition = character->transform().position();
    co_await eng::WaitSeconds{MOVE_CHECK_PERIOD};
  }
}

void Fish_Find2::UpdateGeneration() {
  InteractableObjectController* c = interactableObjectController.get();
  SmoothSlider* gauge = smoothSlider.get();
  if (!c || !gauge) return;
  const GenerationRow row = GetGenerationRow(gauge->Value());
  // Exact comparison works because genTime was set from the same table constants. Without this
  // return the spawner would be stopped and started again every frame.
  if (row.period == c->genTime) return;
  c->Stop();
  c->genTime = row.period;
  c->deviation = row.deviation;
  c->Play();
}

FishMovePathSpot* Fish_Find2::GetRandomPathOrNull() {
  VelmoExtensionMethod::Shuffle(movePathSpots);
  for (const auto& h : movePathSpots)
    if (FishMovePathSpot* spot = h.get(); spot && spot->bCanUsePath) return spot;
  return nullptr;
}

FishMovePathSpot* Fish_Find2::GetRandomDiffTypePathOrNull(ESPOT_TYPE type) {
  if (type == ESPOT_TYPE::NONE) return nullptr;
  VelmoExtensionMethod::Shuffle(movePathSpots);
  for (const auto& h : movePathSpots)
    if (FishMovePathSpot* spot = h.get(); spot && spot->bCanUsePath && spot->eSpotType != type) return spot;
  return nullptr;
}

void Fish_Find2::OnCreateFish(InteractableObject& item) {
  auto* hidden = item.GetComponent<HiddenObject>();
  FishMovePathSpot* start = GetRandomPathOrNull();
  // Without a start, NONE makes this return null too. Asking for a different side also rules out
  // getting the start spot itself, which is not yet marked as taken.
  FishMovePathSpot* end = GetRandomDiffTypePathOrNull(start ? start->eSpotType : ESPOT_TYPE::NONE);
  if (!start || !end || !hidden) {
    eng::Destroy(&item.gameObject());
    return;
  }
  start->bCanUsePath = false;
  end->bCanUsePath = false;
  if (eng::Random::Current().Value() < FISH_RATE) {
    if (auto look = VelmoExtensionMethod::SelectRandom(fishSwfClipAssets)) hidden->FishInit(*look, start, end);
  } else if (auto look = VelmoExtensionMethod::SelectRandom(trashSprites)) {
    hidden->TrashInit(*look, start, end);
  }

  eng::Transform& t = item.transform();
  const eng::Vec3 from = start->transform().position();
  const eng::Vec3 to = end->transform().position();
  t.set_position(from);
  // The looks face left: the back points away from the end spot.
  const eng::Vec3 away = from - to;
  // For a path from (0, 4) to (4, 0), away is (-4, 4) and the angle 135 degrees, so the
  // left-facing front points at 315 degrees, down and to the right. 57.29578 turns radians into
  // degrees.
  t.set_rotation(eng::Quat::EulerZ(std::atan2(away.y, away.x) * 57.29578f));
  t.SetParent(&start->transform(), false);
  t.set_localPosition({0, 0, 0});
  // Going right, the rotation alone would leave the look upside down; mirroring y sets it upright
  // again.
  if (from.x < to.x) {
    eng::Vec3 s = t.localScale();
    s.y = -s.y;
    t.set_localScale(s);
  }
  // The speed is fixed here for the whole crossing; a later row changes only items created after
  // it.
  hidden->Move(GetGenerationRow(smoothSlider ? smoothSlider->Value() : 0).speed);
}

// Compares bounding boxes, not outlines: a round companion of radius 1 also reaches a point at
// (0.9, 0.9) from its centre, about 1.27 away.
HiddenObject* Fish_Find2::GetInterObjInCharacterBoundsOrNull() const {
  const InteractableObjectController* c = interactableObjectController.get();
  const eng::GameObject* character = characterObj.get();
  const auto* body = character ? character->GetComponent<eng::Collider2D>() : nullptr;
  if (!c || !body) return nullptr;
  const eng::Bounds reach = body->bounds();
  for (const auto& h : c->activeObjects) {
    InteractableObject* item = h.get();
    if (!item || item->IsDie()) continue;
    auto* hidden = item->GetComponent<HiddenObject>();
    const eng::Collider2D* box = item->Range.get();
    if (!hidden || !hidden->CanCheckCol() || !box) continue;
    if (BoxesMeet(reach, box->bounds())) return hidden;
  }
  return nullptr;
}

void Fish_Find2::FixedUpdate() { CheckCollisionFromCharacter(); }

void Fish_Find2::CheckCollisionFromCharacter() {
  if (!bGameStart || _finished) return;
  if (HiddenObject* hit = GetInterObjInCharacterBoundsOrNull())
    if (auto* item = hit->GetComponent<InteractableObject>()) item->Die();
}

void Fish_Find2::OnDieFish(InteractableObject& item) {
  // The item is still read below, so this relies on Destroy not removing it at once.
  eng::Destroy(&item.gameObject());
  auto* hidden = item.GetComponent<HiddenObject>();
  if (!hidden) return;
  hidden->set_CanCheckCol(false);
  // The spots are freed now, so the next item can use them. When OnDestroyFish calls UnInit again,
  // it finds no spots and does nothing.
  hidden->UnInit();
  const eng::Vec3 at = item.transform().position();
  SmoothSlider* gauge = smoothSlider.get();
  if (hidden->eHiddenObjectType == EHIDDEN_OBJECT_TYPE::TRASH) {
    PlayKey("fail");
    // One trash item before any fish leaves the count at -1, and 26 fish are then needed to reach
    // 25.
    --iCurNumOfFishToAcquire;
    if (gauge) gauge->AddProgress(-GAUGE_STEP, GAUGE_STEP_TIME);
    eng::Contain("showing the wrong sign", this, [&] {
      Sign* sign = Sign::CreateSignObject(SIGN_TYPE::Wrong, true, true);
      sign->transform().set_position(at);
    });
    return;
  }
  PlayKey("fish");
  // The count and the end test come after this, so a failing effect is contained and cannot cost
  // the child the catch.
  eng::Contain("showing the bling", this, [&] {
    VelmoEffect::Instance()->ShowBling({at.x, at.y}, 1.2f, 1.7f, 0, 1, true);
  });
  ++iCurNumOfFishToAcquire;
  if (gauge) gauge->AddProgress(GAUGE_STEP, GAUGE_STEP_TIME);
  // Equality is enough: the count grows by one at a time, and Finish stops further catches.
  if (iCurNumOfFishToAcquire == INUMBER_OF_FISH_TO_ACQUIRE) Finish();
}

void Fish_Find2::Finish() {
  // Set first: it shuts off catching, new presses and retuning before the rest is taken apart.
  _finished = true;
  if (SmoothSlider* gauge = smoothSlider.get()) VelmoExtensionMethod::FadeChildren(gauge->gameObject(), 0, 1);
  if (eng::GameObject* character = characterObj.get()) character->SetActive(false);
  // The finger may still be down; without this, Update would go on dragging the hidden companion.
  curDragPointer.reset();
  StopKey("move");
  isPlayMovingSound = false;
  if (InteractableObjectController* c = interactableObjectController.get()) {
    c->DestroyAllWithFade(0.2f);
    c->Stop();
  }
  for (const auto& h : movePathSpots)
    if (FishMovePathSpot* spot = h.get()) spot->gameObject().SetActive(false);
  if (eng::GameObject* end = endCharaterEffect.get()) end->SetActive(true);
  PlayKey("finish02");
  PlayKey("fish_zuri_finish2");
  eng::Tween::DelayedCall(
      CHANGE_EFFECT_DELAY,
      [self = eng::Handle<Fish_Find2>(this)] {
    if (Fish_Find2* g = self.get()) g->GameChangeEffect();
      },
      this);
}

void Fish_Find2::OnDestroyFish(InteractableObject& item) {
  if (auto* hidden = item.GetComponent<HiddenObject>()) hidden->UnInit();
}

void Fish_Find2::GameChangeEffect() {
  if (eng::GameObject* change = sceneChangeEffect.get()) change->SetActive(true);
  PlayKey("bubble");
}

void Fish_Find2::GameEnd() {
  if (!_finished) return;
  // Ends CMoveCheck, which sees the change when it next wakes.
  bGameStart = false;
  StopKey("move");
  if (eng::GameObject* end = endCharaterEffect.get()) end->SetActive(false);
  if (eng::GameObject* change = sceneChangeEffect.get()) change->SetActive(false);
  Complete();
}

void Fish_Find2::PlayKey(const char* key) const { AudioController::PlayClipByKeyFor(*this, "Fish_Find2", key); }

void Fish_Find2::StopKey(const char* key) const {
  if (AudioController* audio = AudioController::Instance())
    eng::Contain(std::string("stopping \"") + key + "\"", this, [&] { audio->StopClipByKey(key); });
}

}  // namespace nautilo
