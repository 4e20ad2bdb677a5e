#include "game/ui/back_key.h"

#include "eng/core/time.h"
#include "eng/input/input.h"
#include "eng/scene/game_object.h"
#include "game/core/game_manager.h"
#include "game/server/popup_manager.h"

namespace nautilo {

void BackKey::AddBackKeyFunction(eng::GameObject* origin, std::function<void()> function) {
  backKeys->push_back({eng::Handle<eng::GameObject>(origin), std::move(function)});
}

void BackKey::RemoveBackKey(eng::GameObject* origin) {
  if (!origin || !origin->activeSelf()) return;
  for (size_t i = backKeys->size(); i-- > 0;) {
    if ((*backKeys)[i].origin.get() != origin) continue;
    backKeys->erase(backKeys->begin() + static_cast<std::ptrdiff_t>(i));
    // A promotion popup closed by its back key leaves the popup stack too.
    if (auto* popups = Singleton<Velmo::Module::Popup::PopupManager>::Instance()) popups->DestroyPopup(origin->name());
  }
}

bool BackKey::HandleBackKey() {
  if (GameManager::ApplicationQuit) return false;
  for (size_t i = backKeys->size(); i-- > 0;) {
    eng::GameObject* origin = (*backKeys)[i].origin.get();
    if (!origin) {
      // Destroyed while switched off directly: nothing can bring it back.
      backKeys->erase(backKeys->begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!origin->activeInHierarchy()) continue;
    // A copy: the action may open or close screens, which changes the list.
    std::function<void()> fn = (*backKeys)[i].action;
    if (fn) fn();
    return true;
  }
  return false;
}

void BackKey::Reset() {
  backKeys->clear();
  handledFrame_ = -1;
}

void BackKey::OnEnable() {
  // By handle: a registration kept by an object switched off directly may
  // outlive this component.
  AddBackKeyFunction(&gameObject(), [self = eng::Handle<BackKey>(this)] {
    if (BackKey* key = self.get()) key->action.Invoke();
  });
}

void BackKey::OnDisable() { RemoveBackKey(&gameObject()); }

void BackKey::Update() {
  if (!eng::InputState::Current().backKeyUp()) return;
  if (*handledFrame_ == eng::Time::frameCount()) return;
  handledFrame_ = eng::Time::frameCount();
  HandleBackKey();
}

}  // namespace nautilo
