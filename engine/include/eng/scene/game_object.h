#pragma once
// GameObject: a named node of a scene with a Transform and components.
// Created through GameObject::Create (or by instantiating a template),
// destroyed through eng::Destroy. Owned by the World; hold a Handle, not a
// pointer, across frames.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "eng/scene/component.h"
#include "eng/scene/transform.h"

namespace eng {

class Scene;

class GameObject final : public Object {
public:
  // A new active object in the active scene (or under `parent`, in its scene).
  // `transform` lets UI code start with a RectTransform.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr,
                            std::unique_ptr<Transform> transform = nullptr);

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Runs Awake/OnEnable or OnDisable on every component whose state changes,
  // top-down, inside the call.
  void SetActive(bool value);

  int layer = 0;
  std::string tag = "Untagged";

  // Adds a component; if the object is active in the hierarchy, its Awake and
  // OnEnable run inside this call. Start runs in the next start phase.
  template <class T, class... Args> T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    static_assert(!std::is_base_of_v<Transform, T>, "an object has exactly one Transform");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AttachComponent(std::move(owned));
    return raw;
  }

  template <class T> T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T> bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <class T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // Depth-first, this object first. Without includeInactive, inactive objects
  // (and everything under them) are skipped.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitTree(includeInactive, [&](const GameObject& go) {
      found = go.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitTree(includeInactive, [&](const GameObject& go) {
      for (T* t : go.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  // This object, then its parents. Without includeInactive only objects active
  // in the hierarchy are searched.
  template <class T> T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
      const GameObject& go = t->gameObject();
      if (!includeInactive && !go.activeInHierarchy()) continue;
      if (T* c = go.GetComponent<T>()) return c;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Visits this object and its descendants depth-first; `fn` returns false to stop.
  template <class F> bool VisitTree(bool includeInactive, F&& fn) const {
    if (!includeInactive && !activeInHierarchy()) return true;
    return VisitTreeImpl(includeInactive, fn);
  }

private:
  friend class World;
  GameObject() = default;
  void AttachComponent(std::unique_ptr<Component> component);
  template <class F> bool VisitTreeImpl(bool includeInactive, F& fn) const {
    if (!fn(*this)) return false;
    for (Transform* child : transform_->children()) {
      const GameObject& go = child->gameObject();
      if (!includeInactive && !go.activeSelf()) continue;
      if (!go.VisitTreeImpl(includeInactive, fn)) return false;
    }
    return true;
  }

  std::string name_;
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  bool hierarchyActive_ = false;  // last activation state the World applied
  bool dying_ = false;            // inside its destruction: no more activation
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace eng
