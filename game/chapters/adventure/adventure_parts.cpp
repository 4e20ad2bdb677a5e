/*
 * Switches scene objects on and off for the adventure chapter, testing each handle before use. The
 * state that matters most is in AnimalAppear: Play resets the scene, draws curIdx and starts
 * CShow, which reveals that animal after the delay and turns the drift on. GetCurrentAnimalName
 * and RemoveCurrentAnimal then work on the same curIdx.
 */
#include "game/chapters/adventure/adventure_parts.h"

#include <algorithm>

#include "eng/core/random.h"
#include "eng/scene/world.h"
#include "eng/tween/tween.h"

namespace nautilo {

void Submarine::Init() {
  Boost(false);
  if (SwfSimpleAnimation* scope = submarineScope.get()) scope->Stop();
}

void Submarine::Scope() {
  if (SwfSimpleAnimation* scope = submarineScope.get()) scope->Play();
}

void Submarine::Boost(bool on) {
  if (eng::GameObject* b = boost.get()) b->SetActive(on);
}

void AdventurePanel::IconOn(const std::string& iconName) {
  // Icons pair up by position, and the shorter list sets the limit. The loop continues after a
  // match, so repeated names are all switched.
  for (size_t i = 0; i < onIcons.size() && i < offIcons.size(); ++i) {
    if (onIcons[i].name != iconName) continue;
    if (eng::GameObject* on = onIcons[i].obj.get()) on->SetActive(true);
    if (eng::GameObject* off = offIcons[i].obj.get()) off->SetActive(false);
  }
}

void AdventurePanel::IconOff(const std::string& iconName) {
  for (size_t i = 0; i < onIcons.size() && i < offIcons.size(); ++i) {
    if (offIcons[i].name != iconName) continue;
    if (eng::GameObject* off = offIcons[i].obj.get()) off->SetActive(true);
    if (eng::GameObject* on = onIcons[i].obj.get()) on->SetActive(false);
  }
}

void AnimalAppear::set_Met(bool met) {
  met_ = met;
  if (eng::GameObject* guide = guideUI.get()) guide->SetActive(met);
}

void AnimalAppear::Play(float delay) {
  // Drift is halted before the move so that the root stays at its entry point during the delay.
  StopMove();
  transform().set_position({startX, eng::Random::Current().Range(minY, maxY), 0});
  set_Met(false);
  for (const auto& animal : animalList)
    if (eng::GameObject* a = animal.get()) a->SetActive(false);
  // Destroyed animals leave the list: only live ones can be drawn.
  std::erase_if(animalList, [](const eng::Handle<eng::GameObject>& a) { return !a.get(); });
  if (animalList.empty()) return;
  curIdx = eng::Random::Current().Range(0, static_cast<int>(animalList.size()));
  // A second Play during the delay replaces the pending reveal; otherwise the earlier task would
  // start the drift too soon.
  StopTask(showTask_);
  showTask_ = StartTask(CShow(delay));
}

eng::Task AnimalAppear::CShow(float delay) {
  co_await eng::WaitSeconds{delay};
  // Checked again after the wait, since RemoveCurrentAnimal may have shortened the list.
  if (curIdx < 0 || curIdx >= static_cast<int>(animalList.size())) co_return;
  if (eng::GameObject* animal = animalList[static_cast<size_t>(curIdx)].get()) animal->SetActive(true);
  if (MovePosition* drift = move.get()) drift->set_enabled(true);
}

std::string AnimalAppear::GetCurrentAnimalName() const {
  if (curIdx < 0 || curIdx >= static_cast<int>(animalList.size())) return {};
  const eng::GameObject* animal = animalList[static_cast<size_t>(curIdx)].get();
  return animal ? animal->name() : std::string();
}

void AnimalAppear::StopMove() {
  if (MovePosition* drift = move.get()) drift->set_enabled(false);
}

void AnimalAppear::RemoveCurrentAnimal() {
  if (curIdx < 0 || curIdx >= static_cast<int>(animalList.size())) return;
  if (eng::GameObject* animal = animalList[static_cast<size_t>(curIdx)].get()) eng::Destroy(animal);
  animalList.erase(animalList.begin() + curIdx);
  // Removing index 2 of three leaves only 0 and 1, so the index returns to 0 until Play draws
  // again.
  curIdx = 0;
}

void Wave::Start() {
  eng::Tween::ShakeScale(transform(), 5, 0.1f, 1, 90, false).SetLoops(-1).SetTarget(eng::TweenTag(this));
}

}  // namespace nautilo
