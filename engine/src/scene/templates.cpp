#include "eng/scene/templates.h"

#include <algorithm>
#include <map>
#include <typeinfo>

#include "eng/core/error.h"
#include "eng/core/log.h"
#include "eng/scene/resources.h"
#include "eng/scene/world.h"

namespace eng {
namespace {

std::map<std::string, Templates::Builder, std::less<>>& Registry() {
  static std::map<std::string, Templates::Builder, std::less<>> r;
  return r;
}

// Paths whose builders are running now: a builder that instantiates its own
// template would recurse without end.
std::vector<std::string>& Building() {
  static std::vector<std::string> b;
  return b;
}

// Marks the inactive root in the holding scene that prototypes sit under.
class PrototypeShelf final : public Component {
public:
  PrototypeShelf() { wantsUpdates_ = false; }
};

GameObject* FindShelf(World& world) {
  for (GameObject* root : world.holdingScene()->roots())
    if (root->GetComponent<PrototypeShelf>()) return root;
  return nullptr;
}

GameObject& Shelf(World& world) {
  if (GameObject* s = FindShelf(world)) return *s;
  GameObject* s = GameObject::Create("Template prototypes");
  s->SetActive(false);
  s->AddComponent<PrototypeShelf>();
  world.MoveToScene(s, world.holdingScene());
  return *s;
}

GameObject* FindPrototype(World& world, std::string_view path) {
  GameObject* shelf = FindShelf(world);
  if (!shelf) return nullptr;
  for (Transform* t : shelf->transform().children()) {
    auto* link = t->gameObject().GetComponent<TemplateLink>();
    // Copies under construction sit on the shelf too, briefly.
    if (link && link->isPrototype() && link->path() == path) return &t->gameObject();
  }
  return nullptr;
}

std::string LeafName(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

const Templates::Builder& BuilderFor(const std::string& path) {
  auto it = Registry().find(path);
  if (it == Registry().end())
    throw ResourceError(path, "no template registered at this path (content registers it with Templates::Register)");
  return it->second;
}

struct BuildGuard {
  explicit BuildGuard(const std::string& path) {
    auto& b = Building();
    if (std::find(b.begin(), b.end(), path) != b.end())
      throw ArgumentError("template \"" + path +
                          "\" instantiates itself from its own builder; "
                          "build the repeated part in code instead");
    b.push_back(path);
  }
  ~BuildGuard() { Building().pop_back(); }
  BuildGuard(const BuildGuard&) = delete;
  BuildGuard& operator=(const BuildGuard&) = delete;
};

// Runs the builder into a fresh root on the (inactive) shelf. Nothing in the
// tree can Awake here. On a builder exception the half-built tree goes.
GameObject* BuildOnShelf(const std::string& path, bool prototype) {
  World& world = World::Current();
  // Copy: a builder may register templates and so move the map's nodes around.
  Templates::Builder build = BuilderFor(path);
  BuildGuard guard(path);
  GameObject* root = GameObject::Create(LeafName(path), &Shelf(world).transform());
  Handle<GameObject> h(root);
  try {
    if (build) build(*root);
  } catch (...) {
    if (GameObject* r = h.get()) world.DestroyNow(r);
    throw;
  }
  if (!h) throw ResourceError(path, "the template's builder destroyed its own root");
  root->AddComponent<TemplateLink>(path, prototype);
  return root;
}

// The link says what the copy is, not what the source was.
bool IsCopiedComponent(const Component& c) { return !dynamic_cast<const TemplateLink*>(&c); }

// The index of `c` among the components of its exact type on its object.
int TypeIndexOf(const GameObject& go, const Component& c) {
  int index = 0;
  for (const auto& other : go.components()) {
    const Component& o = *other;
    if (&o == &c) return index;
    if (typeid(o) == typeid(c)) ++index;
  }
  return -1;
}

Component* NthOfType(const GameObject& go, const std::type_info& type, int n) {
  for (const auto& c : go.components()) {
    const Component& component = *c;
    if (typeid(component) != type) continue;
    if (n-- == 0) return c.get();
  }
  return nullptr;
}

// Copies what a template instance inherits from `src` into the matching
// nodes of `dst` (built by the same builder). Destination objects are still
// on the inactive shelf, so SetActive here runs no callbacks.
void CopyTree(const GameObject& src, GameObject& dst) {
  dst.layer = src.layer;
  dst.tag = src.tag;
  Transform& dt = dst.transform();
  const Transform& st = src.transform();
  dt.set_localPosition(st.localPosition());
  dt.set_localRotation(st.localRotation());
  dt.set_localScale(st.localScale());
  dst.SetActive(src.activeSelf());

  // The transform too: a RectTransform's anchors, pivot and size are
  // settings. Copied after the pose, which they are consistent with.
  for (const auto& c : dst.components()) {
    if (!IsCopiedComponent(*c)) continue;
    const Component& target = *c;
    Component* from = NthOfType(src, typeid(target), TypeIndexOf(dst, target));
    if (!from) continue;
    Component* to = c.get();
    Contain("CopySettingsFrom", to, [&] { to->CopySettingsFrom(*from); });
  }

  const auto& sc = src.transform().children();
  // Copy the list: an OnSettingsCopied that adds children must not break the walk.
  std::vector<Transform*> dc = dst.transform().children();
  for (size_t i = 0; i < sc.size() && i < dc.size(); ++i) {
    const GameObject& s = sc[i]->gameObject();
    GameObject& d = dc[i]->gameObject();
    if (s.name() != d.name()) continue;  // the builder made a different shape here
    CopyTree(s, d);
  }
}

const TemplateLink& RequireLink(const GameObject* original) {
  if (!original)
    throw ArgumentError("Instantiate: the original is null (a destroyed object, or a template not loaded)");
  auto* link = original->GetComponent<TemplateLink>();
  if (!link)
    throw ArgumentError("Instantiate: '" + original->name() +
                        "' was not built from a template, so it cannot be copied; register a template for it "
                        "and instantiate that");
  return *link;
}

enum class Placement { SourceWorld, UnderParentLocal, UnderParentWorld, AtPose };

GameObject* InstantiateImpl(const GameObject* original, Placement placement, Transform* parent, Vec3 position,
                            Quat rotation) {
  const TemplateLink& link = RequireLink(original);
  std::string path = link.path();
  Handle<GameObject> source(original);
  Handle<Transform> parentHandle(parent);
  World& world = World::Current();

  GameObject* copy = BuildOnShelf(path, false);
  // The builder may have run code that destroyed things: re-resolve.
  const GameObject* src = source.get();
  if (!src) {
    world.DestroyNow(copy);
    throw ArgumentError("Instantiate: the original of \"" + path + "\" was destroyed while the copy was built");
  }
  if (parent && !parentHandle) {
    world.DestroyNow(copy);
    throw ArgumentError("Instantiate: the parent for \"" + path + "\" was destroyed while the copy was built");
  }
  CopyTree(*src, *copy);
  copy->set_name(src->name() + "(Clone)");

  // Place, then activate: Awake and OnEnable see the final pose.
  Transform& t = copy->transform();
  const Transform& st = src->transform();
  switch (placement) {
    case Placement::SourceWorld:
      t.set_localPosition(st.position());
      t.set_localRotation(st.rotation());
      world.MoveToScene(copy, world.activeScene());
      break;
    case Placement::UnderParentLocal:
      t.SetParent(parent, false);
      break;
    case Placement::UnderParentWorld:
      // The shelf sits at the origin, so the copy's local values are world values now.
      t.set_localPosition(st.position());
      t.set_localRotation(st.rotation());
      t.set_localScale(st.lossyScale());
      t.SetParent(parent, true);
      break;
    case Placement::AtPose:
      if (parent) {
        t.set_localPosition(parent->InverseTransformPoint(position));
        t.set_localRotation(parent->rotation().Inverse() * rotation);
        t.SetParent(parent, false);
      } else {
        t.set_localPosition(position);
        t.set_localRotation(rotation);
        world.MoveToScene(copy, world.activeScene());
      }
      break;
  }
  return copy;
}

}  // namespace

// ---------------------------------------------------------------- registry

void Templates::Register(std::string path, Builder builder) {
  if (std::string why = Resources::CheckPath(path); !why.empty() || path.empty())
    throw ArgumentError("Templates::Register(\"" + path + "\"): " + (path.empty() ? "the path is empty" : why));
  auto& r = Registry();
  if (r.count(path) && World::HasCurrent()) {
    // A prototype of the old builder would hand out the old shape.
    if (GameObject* old = FindPrototype(World::Current(), path)) World::Current().DestroyNow(old);
  }
  r[std::move(path)] = std::move(builder);
}

void Templates::Unregister(const std::string& path) {
  if (World::HasCurrent())
    if (GameObject* old = FindPrototype(World::Current(), path)) World::Current().DestroyNow(old);
  if (auto it = Registry().find(path); it != Registry().end()) Registry().erase(it);
}

bool Templates::IsRegistered(std::string_view path) { return Registry().find(path) != Registry().end(); }

std::vector<std::string> Templates::RegisteredPaths() { return PathsUnder(""); }

std::vector<std::string> Templates::PathsUnder(std::string_view folder) {
  std::string prefix(folder);
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  std::vector<std::string> out;
  for (const auto& [path, builder] : Registry()) {
    if (prefix.empty() ||
        (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 && path[prefix.size()] == '/'))
      out.push_back(path);
  }
  return out;  // the map keeps them sorted
}

GameObject* Templates::Prototype(const std::string& path) {
  World& world = World::Current();
  if (GameObject* p = FindPrototype(world, path)) return p;
  return BuildOnShelf(path, true);
}

bool Templates::HasPrototype(const std::string& path) {
  return World::HasCurrent() && FindPrototype(World::Current(), path) != nullptr;
}

std::string Templates::PathOf(const GameObject* object) {
  if (!object) return {};
  auto* link = object->GetComponent<TemplateLink>();
  return link ? link->path() : std::string();
}

// ---------------------------------------------------------------- Instantiate

GameObject* Instantiate(const Template& original) {
  return InstantiateImpl(Templates::Prototype(original.path()), Placement::SourceWorld, nullptr, {}, {});
}
GameObject* Instantiate(const Template& original, Transform* parent, bool instantiateInWorldSpace) {
  return Instantiate(Templates::Prototype(original.path()), parent, instantiateInWorldSpace);
}
GameObject* Instantiate(const Template& original, Vec3 position, Quat rotation, Transform* parent) {
  return InstantiateImpl(Templates::Prototype(original.path()), Placement::AtPose, parent, position, rotation);
}
GameObject* Instantiate(const GameObject* original) {
  return InstantiateImpl(original, Placement::SourceWorld, nullptr, {}, {});
}
GameObject* Instantiate(const GameObject* original, Transform* parent, bool instantiateInWorldSpace) {
  if (!parent) return InstantiateImpl(original, Placement::SourceWorld, nullptr, {}, {});
  return InstantiateImpl(original, instantiateInWorldSpace ? Placement::UnderParentWorld : Placement::UnderParentLocal,
                         parent, {}, {});
}
GameObject* Instantiate(const GameObject* original, Vec3 position, Quat rotation, Transform* parent) {
  return InstantiateImpl(original, Placement::AtPose, parent, position, rotation);
}

namespace detail {

void RequireTemplateRoot(const Component& c) { RequireLink(&c.gameObject()); }

Component* MatchingComponent(const GameObject& copy, const Component& c) {
  return NthOfType(copy, typeid(c), TypeIndexOf(c.gameObject(), c));
}

}  // namespace detail

}  // namespace eng
