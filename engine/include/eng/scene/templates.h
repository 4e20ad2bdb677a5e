#pragma once
// Object templates: C++ builder functions registered by resource path
// ("Loading", "PopupResources/Prefabs/Advertisement"), and Instantiate.
//
// The first load of a template in a World builds its prototype: an inactive
// tree kept in the World's holding scene, outside every loaded scene, so no
// query finds it and none of its components ever Awake. Code may change the
// prototype's components (its settings) before instantiating; every later
// instance gets them:
//
//   auto sign = eng::Resources::Load<eng::Template>("Sign");
//   sign->root()->GetComponent<Sign>()->playClip = false;
//   eng::GameObject* go = eng::Instantiate(*sign, parent);
//
// Instantiate runs the builder again for a fresh tree, then copies from the
// source tree (the prototype, or a live instance) node by node: active flag,
// layer, tag, local transform, and each component's settings (the structs it
// declares through WithSettings, eng/scene/settings.h; the transform's too)
// through Component::CopySettingsFrom. Nodes match by child index and name,
// components by type and their index among that type. Children added at run
// time are not copied (the builder decides the shape). The copy is placed
// and activated last, so Awake/OnEnable run inside Instantiate with the
// settings already in place; Start runs in the next start phase.
//
// Not a generic clone: only objects built from a template can be
// instantiated. Prototypes live as long as their World (the "cached for the
// run" of the classic engine); Resources::UnloadUnused never drops them.
// Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "eng/core/math.h"
#include "eng/scene/game_object.h"

namespace eng {

// On the root of every template instance and prototype: where it came from.
class TemplateLink final : public Component {
public:
  TemplateLink(std::string path, bool prototype) : path_(std::move(path)), prototype_(prototype) {
    wantsUpdates_ = false;
  }
  const std::string& path() const { return path_; }
  // The root of the prototype itself (not an instance).
  bool isPrototype() const { return prototype_; }

private:
  std::string path_;
  bool prototype_;
};

class Templates {
public:
  // Fills `root` (a fresh, inactive object named after the last part of the
  // path) with components and children. Create children under `root`: an
  // object created without a parent lands in the active scene instead.
  using Builder = std::function<void(GameObject& root)>;

  // Registers (or replaces, dropping a prototype already built) a template.
  static void Register(std::string path, Builder builder);
  static void Unregister(const std::string& path);
  static bool IsRegistered(std::string_view path);
  // Registered paths, sorted (the content checker walks them).
  static std::vector<std::string> RegisteredPaths();
  // Registered paths inside `folder` and below ("" = all), sorted.
  static std::vector<std::string> PathsUnder(std::string_view folder);

  // The prototype's root, built on first use in the current World. Throws
  // ResourceError naming the path for an unregistered one; a builder's own
  // exception passes through (the half-built tree is removed).
  static GameObject* Prototype(const std::string& path);
  // True once the current World holds the prototype of `path`.
  static bool HasPrototype(const std::string& path);
  // The template path an object was built from: its TemplateLink's, or empty.
  static std::string PathOf(const GameObject* object);
};

// A loaded template, as `Resources::Load<Template>(path)` returns it. Holds
// only the path: the prototype itself lives in the World.
class Template {
public:
  explicit Template(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }
  // The prototype's root (built if needed): modify its settings here.
  GameObject* root() const { return Templates::Prototype(path_); }
  template <class T> T* GetComponent() const { return root()->GetComponent<T>(); }

private:
  std::string path_;
};

// Instantiate a template (its prototype's settings), or a live object that
// was built from one (its settings). Without a parent the copy becomes a root
// of the active scene.
//   (src)                     at the source root's world position and rotation
//   (src, parent, false)      the source root's local values, under `parent`
//   (src, parent, true)       keeps the source root's world position, rotation, scale
//   (src, position, rotation, parent) at that world position and rotation
// `original` must carry a TemplateLink (the root of an instance or a
// prototype); anything else throws ArgumentError.
GameObject* Instantiate(const Template& original);
GameObject* Instantiate(const Template& original, Transform* parent, bool instantiateInWorldSpace = false);
GameObject* Instantiate(const Template& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original);
GameObject* Instantiate(const GameObject* original, Transform* parent, bool instantiateInWorldSpace = false);
GameObject* Instantiate(const GameObject* original, Vec3 position, Quat rotation, Transform* parent = nullptr);

namespace detail {
// The component of the copy that matches `c` on the source root.
Component* MatchingComponent(const GameObject& copy, const Component& c);
void RequireTemplateRoot(const Component& c);
}  // namespace detail

// Instantiates the object `component` sits on (a template root) and returns
// the copy's matching component.
template <class T, class... Rest>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* component, Rest&&... rest) {
  if (!component) return nullptr;
  detail::RequireTemplateRoot(*component);
  GameObject* copy = Instantiate(&component->gameObject(), std::forward<Rest>(rest)...);
  return dynamic_cast<T*>(detail::MatchingComponent(*copy, *component));
}

}  // namespace eng
