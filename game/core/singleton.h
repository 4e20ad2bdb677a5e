#pragma once
// Singleton<T>: a component base that registers the one instance of T.
// PersistentSingleton<T>: the same for run-long managers: reaching Instance()
// creates the manager on first use (an object named after T) and its object
// survives scene changes.
//
// A second component of the same type removes itself (only the component,
// its object stays) and does nothing else: its OnCreate/OnRemove never run.
// Subclasses put their creation and destruction work in OnCreate/OnRemove
// (called after the registration step), not in Awake/OnDestroy.
// Main thread only.
#include <string>

#include "eng/scene/game_object.h"
#include "eng/scene/world.h"
#include "game/core/run_long.h"

namespace nautilo {

namespace detail {
// "nautilo::SoundManager" -> "SoundManager".
std::string SimpleTypeName(const std::type_info& type);
}  // namespace detail

template <class T> class Singleton : public eng::Component {
public:
  // The registered instance, or nullptr. Never creates anything.
  static T* Instance() { return instance_->get(); }
  static bool IsInstanceExist() { return instance_->get() != nullptr; }
  // True for the registered instance, false for a duplicate that removed itself.
  bool IsRegisteredInstance() const { return instance_->get() == static_cast<const T*>(this); }

protected:
  // Creation work of the instance (not run for a duplicate).
  virtual void OnCreate() {}
  // Destruction work of the instance (not run for a duplicate).
  virtual void OnRemove() {}
  // Extra step between registration and OnCreate (PersistentSingleton marks
  // the object persistent here, even for a duplicate).
  virtual void AfterRegistration() {}

  void Awake() final {
    if (instance_->get() && instance_->get() != static_cast<T*>(this)) {
      eng::Destroy(this);
      AfterRegistration();
      return;
    }
    instance_ = static_cast<T*>(this);
    AfterRegistration();
    OnCreate();
  }
  void OnDestroy() final {
    if (instance_->get() != static_cast<T*>(this)) return;
    OnRemove();
    instance_->reset();
  }

private:
  static inline RunLong<eng::Handle<T>> instance_;
};

template <class T> class PersistentSingleton : public Singleton<T> {
public:
  // The instance; creates "<TypeName>" carrying a T on first use.
  static T* Instance() {
    if (T* existing = Singleton<T>::Instance()) return existing;
    eng::GameObject* go = eng::GameObject::Create(detail::SimpleTypeName(typeid(T)));
    go->AddComponent<T>();
    return Singleton<T>::Instance();
  }

protected:
  void AfterRegistration() override { eng::DontDestroyOnLoad(&this->gameObject()); }
};

}  // namespace nautilo
