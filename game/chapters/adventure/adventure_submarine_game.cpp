/*
 * Runs the voyage as two tasks joined by a check in each frame. CPlay sends in the next animal, or
 * plays the finale when none is left. Update moves the dragged submarine and tests the shown
 * animal's position: inside the submarine's box it starts CMeet, which records the animal and
 * completes the step, and inside the fail box it starts CPlay again. The flags meeting_ and
 * finishing_ keep presses and Update out while either ending is under way.
 */
#include "game/chapters/adventure/adventure_submarine_game.h"

#include <algorithm>

#include "eng/core/random.h"
#include "eng/prefs/prefs.h"
#include "eng/render/camera.h"
#include "eng/scene/scene_manager.h"
#include "game/audio/audio_controller.h"
#include "game/core/game_scene_controller.h"
#include "game/core/player_prefs_keys.h"
#include "game/core/velmo_extension_method.h"
#include "game/input/pointer_extension_method.h"
#include "game/presentation/velmo_effect.h"

namespace nautilo {

void AdventureSubmarineGame::Awake() {
  eng::Preferences::Current().SetString(VelmoPlayerPrefsKeys::adverntureMetAnimal, "");
}

void AdventureSubmarineGame::Start() {
  PlayKey("lumora_wonder");
  const eng::Camera* cam = eng::Camera::main();
  const float s = cam ? cam->orthographicSize() : 5.0f;
  // The drawn area's own aspect: on a boxed viewport the screen's is wider
  // (or narrower) than what the child sees.
  const float a = cam ? cam->aspect() : 16.0f / 9.0f;
  // The limits are symmetric about the world origin. With s = 5 and a 16:9 aspect, y stays within
  // 3.9 and x within 3.9 * 1.78 = 6.93 either way, so the padding at the sides is scaled by the
  // aspect too (about 1.96).
  limitYMin = SUBMARINE_PADDING - s;
  limitYMax = s - SUBMARINE_PADDING;
  limitXMin = (SUBMARINE_PADDING - s) * a;
  limitXMax = (s - SUBMARINE_PADDING) * a;
}

void AdventureSubmarineGame::OnEnable() {
  // CMeet stores the met animal's name here, so "return" plays when the step is enabled again
  // after a meeting.
  if (!eng::Preferences::Current().GetString(VelmoPlayerPrefsKeys::adverntureMetAnimal).empty()) PlayKey("return");
  currentDragPointer.reset();
  meeting_ = false;
  if (Submarine* sub = submarine.get()) {
    if (UserInput* in = sub->input.get()) {
      in->onPressed.Add(this, &AdventureSubmarineGame::OnSubmarinePressed);
      in->onReleased.Add(this, &AdventureSubmarineGame::OnSubmarineReleased);
    }
    sub->Init();
  }
  if (eng::GameObject* guide = guideUI.get()) guide->SetActive(false);
  SetMovers(true);
  StartTask(CPlay());
}

void AdventureSubmarineGame::OnDisable() {
  if (Submarine* sub = submarine.get())
    if (UserInput* in = sub->input.get()) {
      in->onPressed.Remove(this, &AdventureSubmarineGame::OnSubmarinePressed);
      in->onReleased.Remove(this, &AdventureSubmarineGame::OnSubmarineReleased);
    }
  // "move" loops while the finger holds the submarine.
  StopKey("move");
}

void AdventureSubmarineGame::SetMovers(bool on) {
  for (const auto& handle : backgroundMovers)
    if (BackGroundMover* mover = handle.get()) mover->set_enabled(on);
}

eng::Task AdventureSubmarineGame::CPlay() {
  AnimalAppear* appear = animalAppear.get();
  if (appear && appear->HasAnimal()) {
    appear->Play(eng::Random::Current().Range(meetDelayMin, meetDelayMax));
    co_return;
  }
  // Set before the wait, so no drag or meeting can start during the TRANSITION_TIME seconds in
  // which this task is suspended.
  finishing_ = true;
  SetMovers(false);
  if (eng::GameObject* o = hideSeaweed.get()) o->SetActive(false);
  if (eng::GameObject* o = showSeaweed.get()) o->SetActive(true);
  if (eng::GameObject* o = finishAnimation.get()) o->SetActive(true);
  if (appear) VelmoExtensionMethod::FadeChildren(appear->gameObject(), 0, 0);
  if (AdventurePanel* panel = foundUI.get()) VelmoExtensionMethod::FadeChildren(panel->gameObject(), 0, 0);
  if (Submarine* sub = submarine.get()) VelmoExtensionMethod::FadeChildren(sub->gameObject(), 0, 0);
  PlayKey("done");
  PlayKey("haha");
  co_await eng::WaitSeconds{TRANSITION_TIME};
  GameSceneController::CompleteGame(eng::SceneManager::activeSceneName());
}

void AdventureSubmarineGame::OnSubmarinePressed(const UserInputEventData& data) {
  // One pointer holds the submarine at a time; a second finger pressed during a drag is ignored.
  if (currentDragPointer || !data.pointer || meeting_ || finishing_) return;
  Submarine* sub = submarine.get();
  if (!sub) return;
  currentDragPointer = data.pointer;
  const eng::Vec2 at = sub->input.get() ? sub->input->transform().position().xy() : sub->transform().position().xy();
  // Keeps the submarine from jumping to the finger. With the grip at (2, 1) and the finger at
  // (1.5, 1) the offset is (0.5, 0), so a finger moved to (3, 1) aims the submarine at (3.5, 1).
  submarinePointerOffset = at - PointerExtensionMethod::WrapPointer(*data.pointer).worldPosition;
  sub->Boost(true);
  PlayKey("move");
}

void AdventureSubmarineGame::OnSubmarineReleased(const UserInputEventData& data) {
  // Only the pointer that began the drag can end it. A release that arrives after CMeet has
  // dropped the pointer does nothing.
  if (!currentDragPointer || data.pointer != currentDragPointer) return;
  submarinePointerOffset = {0, 0};
  currentDragPointer.reset();
  if (Submarine* sub = submarine.get()) sub->Boost(false);
  StopKey("move");
}

void AdventureSubmarineGame::Update() {
  AnimalAppear* appear = animalAppear.get();
  Submarine* sub = submarine.get();
  if (!appear || !sub || appear->Met() || meeting_ || finishing_) return;
  if (currentDragPointer) {
    const eng::Vec2 to =
        PointerExtensionMethod::WrapPointer(*currentDragPointer).worldPosition + submarinePointerOffset;
    sub->transform().set_position({std::clamp(to.x, limitXMin, limitXMax), std::clamp(to.y, limitYMin, limitYMax), 0});
  }
  // Only a shown animal can be met or missed.
  const int idx = appear->curIdx;
  if (idx < 0 || idx >= static_cast<int>(appear->animalList.size())) return;
  const eng::GameObject* animal = appear->animalList[static_cast<size_t>(idx)].get();
  if (!animal || !animal->activeInHierarchy()) return;
  const eng::Vec2 at = animal->transform().position().xy();
  const eng::Collider2D* meet = sub->col.get();
  // The animal counts as a point, its position, not as a shape. The submarine is tested first, so
  // an animal inside both boxes is met, not missed.
  if (meet && meet->bounds().Contains2D(at)) {
    // Raised before the task starts, so that the following frames cannot start a second meeting
    // with the same animal.
    meeting_ = true;
    StartTask(CMeet());
  } else if (const eng::Collider2D* fail = failCollider.get(); fail && fail->bounds().Contains2D(at)) {
    StartTask(CPlay());
  }
}

// The order matters: the name must be read before RemoveCurrentAnimal, and the preference written
// before Complete, because the window cut-scene picks its animal from it.
eng::Task AdventureSubmarineGame::CMeet() {
  AnimalAppear* appear = animalAppear.get();
  Submarine* sub = submarine.get();
  SetMovers(false);
  const int idx = appear ? appear->curIdx : -1;
  if (appear && idx >= 0 && idx < static_cast<int>(appear->animalList.size()))
    if (const eng::GameObject* animal = appear->animalList[static_cast<size_t>(idx)].get())
      if (VelmoEffect* fx = VelmoEffect::Instance()) fx->ShowBling(animal->transform().position().xy());
  // Ends the drag by hand, as OnSubmarineReleased would. Once the pointer is dropped that handler
  // returns early, so the boost and the looping "move" sound have to be stopped here.
  if (sub) sub->Boost(false);
  StopKey("move");
  currentDragPointer.reset();
  if (appear) {
    appear->set_Met(true);
    appear->StopMove();
  }
  if (eng::GameObject* guide = guideUI.get()) guide->SetActive(true);
  if (sub) sub->Scope();
  const std::string name = appear ? appear->GetCurrentAnimalName() : std::string();
  eng::Preferences::Current().SetString(VelmoPlayerPrefsKeys::adverntureMetAnimal, name);
  if (AdventurePanel* panel = foundUI.get()) panel->IconOn(name);
  const AudioClipPtr clip = AudioController::PlayClipByKeyFor(*this, "AdventureSubmarineGame", "lumora_" + name + "1");
  // Waits for the spoken name and half a second more: a 2 second clip gives 2.5 seconds. Without a
  // clip the wait is just 0.5.
  co_await eng::WaitSeconds{static_cast<float>(clip ? clip->length() : 0.0) + 0.5f};
  if (appear) appear->RemoveCurrentAnimal();
  Complete();
}

void AdventureSubmarineGame::PlayKey(const std::string& key) const {
  AudioController::PlayClipByKeyFor(*this, "AdventureSubmarineGame", key);
}

void AdventureSubmarineGame::StopKey(const std::string& key) const {
  if (AudioController* audio = AudioController::Instance()) audio->StopClipByKey(key);
}

// The checks on input and col also fail when the submarine itself is unset, so that one gap is
// reported under three names.
void AdventureSubmarineGame::CollectMissingBindings(std::vector<std::string>& missing) const {
  const Submarine* sub = submarine.get();
  Require(missing, sub, "submarine");
  Require(missing, sub && sub->input.get(), "submarine.input");
  Require(missing, sub && sub->col.get(), "submarine.col");
  Require(missing, animalAppear.get(), "animalAppear");
  Require(missing, failCollider.get(), "failCollider");
  Require(missing, foundUI.get(), "foundUI");
}

}  // namespace nautilo
