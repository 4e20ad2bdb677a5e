/*
 * Owns the scenes and objects of a running game and drives their lifecycle callbacks. Objects are
 * registered in numbered slots with a generation, which is how handles notice that their target is
 * gone. Changes to activity, parent or enabled state funnel into RefreshActivation and
 * RefreshComponent, which decide whether Awake, OnEnable or OnDisable is due; Start waits in a
 * queue for its own phase. Destroy only queues, and FlushDestroys later disables, notifies and
 * frees whole trees. Handlers may change the hierarchy at almost any point, so the loops here copy
 * lists, index instead of iterating, or re-check handles.
 */
#include "eng/scene/world.h"

#include <cxxabi.h>
#include <algorithm>
#include <typeinfo>

#include "eng/core/assert.h"
#include "eng/core/log.h"
#include "eng/core/time.h"
#include "eng/task/task.h"

namespace eng {
namespace {
World* g_current = nullptr;
}

namespace detail {
Object* ResolveSlot(uint32_t slot, uint32_t generation) {
  if (!g_current) return nullptr;
  return g_current->Resolve(slot, generation);
}
}  // namespace detail

World::World() : tasks_(std::make_unique<TaskScheduler>()) {
  // Only the first World becomes current by itself; a later one has to call MakeCurrent.
  if (!g_current) g_current = this;
  persistent_ = std::make_unique<Scene>();
  persistent_->name_ = "DontDestroyOnLoad";
  persistent_->persistent_ = true;
  persistent_->handle_ = nextSceneHandle_++;
  holding_ = std::make_unique<Scene>();
  holding_->name_ = "Holding";
  holding_->persistent_ = true;  // never active, never unloaded
  holding_->handle_ = nextSceneHandle_++;
  // CreateObject puts parentless objects into the active scene without a null check, so one must
  // exist from the start.
  active_ = CreateScene("Init");
}

World::~World() {
  // Shutdown: every object gets its OnDisable/OnDestroy, scenes in order.
  for (auto& s : scenes_) DestroyRoots(*s);
  DestroyRoots(*persistent_);
  DestroyRoots(*holding_);
  tasks_->StopEverything();
  // Cleared after the teardown above, because the handlers it runs may still call World::Current()
  // and resolve handles.
  if (g_current == this) g_current = nullptr;
}

World& World::Current() {
  if (!g_current) throw Error("no World exists: create an Engine (or a World) first");
  return *g_current;
}
bool World::HasCurrent() { return g_current != nullptr; }
void World::MakeCurrent() { g_current = this; }

// ---------------------------------------------------------------- registry

void World::Register(Object& o) {
  uint32_t slot;
  if (!freeSlots_.empty()) {
    // A reused slot keeps the generation that Unregister raised, so handles to its former object
    // do not match the new one.
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
    // Start each new slot at a process-wide generation: a handle kept from an
    // earlier World (a static singleton handle in tests) then never matches
    // an object of this one.
    static uint32_t nextGeneration = 1;
    slots_.back().generation = nextGeneration;
    nextGeneration += 1u << 12;  // room for the slot's own reuses
    if (nextGeneration == 0) nextGeneration = 1;
  }
  slots_[slot].object = &o;
  o.slot_ = slot;
  o.generation_ = slots_[slot].generation;
  o.instanceId_ = nextInstanceId_++;
  ++liveObjects_;
}

// Retires the slot. Only GameObjects are owned by their slot; for a component the owner is empty
// and the caller has to free it.
void World::Unregister(Object& o) {
  uint32_t slot = o.slot_;
  if (slot >= slots_.size() || slots_[slot].object != &o) return;
  Slot& s = slots_[slot];
  s.object = nullptr;
  // From here on, handles to the old object resolve to null.
  ++s.generation;
  freeSlots_.push_back(slot);
  --liveObjects_;
  // Last: for a GameObject this deletes `o` itself.
  std::unique_ptr<GameObject> owned = std::move(s.owner);
}

Object* World::Resolve(uint32_t slot, uint32_t generation) const {
  if (slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[slot];
  return s.generation == generation ? s.object : nullptr;
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
  auto owned = std::unique_ptr<GameObject>(new GameObject());
  GameObject* go = owned.get();
  go->name_ = std::move(name);
  Register(*go);
  // The slot is assigned by Register, so ownership can only be handed over after that call.
  slots_[go->slot_].owner = std::move(owned);

  if (!transform) transform = std::make_unique<Transform>();
  Transform* t = transform.get();
  t->gameObject_ = go;
  go->transform_ = t;
  Register(*t);
  // The Transform skips AttachComponent on purpose: that path could run callbacks before the
  // parent and scene are set below.
  go->components_.push_back(std::move(transform));

  Scene* scene = parent ? parent->gameObject().scene_ : active_;
  go->scene_ = scene;
  if (parent) {
    t->parent_ = parent;
    parent->children_.push_back(t);
  } else {
    scene->roots_.push_back(go);
  }
  // With links and scene in place, callbacks may run. Under an inactive parent nothing is called
  // until the tree is activated.
  RefreshActivation(*go);
  return go;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  // Must follow the ownership and back-pointer setup, as Awake and OnEnable may run inside this
  // call.
  World::Current().OnComponentAttached(*this, *c);
}

void World::OnComponentAttached(GameObject& go, Component& c) {
  Register(c);
  // A component added during its object's destruction is still registered, so FreeTree can release
  // it, but it gets no Awake or OnEnable.
  if (go.dying_) return;
  RefreshComponent(c, go.hierarchyActive_);
}

void World::OnEnabledChanged(Component& c) {
  if (c.gameObject_->dying_) return;
  RefreshComponent(c, c.gameObject_->hierarchyActive_);
}

void World::OnActiveChanged(GameObject& go) { RefreshActivation(go); }

// Compares the wanted state with the cached hierarchyActive_ and acts only on a difference,
// parents before children. Activating a child below an inactive parent therefore changes nothing
// until the parent becomes active.
void World::RefreshActivation(GameObject& go) {
  bool now = go.activeInHierarchy() && !go.dying_;
  bool was = go.hierarchyActive_;
  if (now == was) return;
  go.hierarchyActive_ = now;
  // Indexed loops: handlers may add components or children while we walk.
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    // Reads the cached flag anew for each component instead of using `now`, since a handler may
    // have switched the object again.
    RefreshComponent(c, go.hierarchyActive_);
  }
  if (!now) {
    // Deactivating the object stops its tasks; disabling a single component goes through
    // RefreshComponent alone and leaves them running.
    for (size_t i = 0; i < go.components_.size(); ++i) go.components_[i]->StopAllTasks();
  }
  // A copy, because handlers in the recursion may add, move or remove children.
  std::vector<Transform*> children = go.transform_->children_;
  for (Transform* child : children) RefreshActivation(child->gameObject());
}

// Brings one component in line with its object. Awake runs once, on the first time the object is
// active, even if the component is disabled. enableCalled_ keeps OnEnable and OnDisable strictly
// alternating, so repeated calls with the same state do nothing.
void World::RefreshComponent(Component& c, bool objectActive) {
  if (c.destroyed_) return;
  if (objectActive && !c.awoken_) {
    CallAwake(c);
    objectActive = c.gameObject_->hierarchyActive_;  // Awake may have deactivated it
    if (c.destroyed_) return;
  }
  bool shouldRun = objectActive && c.enabled_;
  if (shouldRun && !c.enableCalled_) {
    CallOnEnable(c);
  } else if (!shouldRun && c.enableCalled_) {
    CallOnDisable(c);
  }
}

void World::CallAwake(Component& c) {
  // Set before the call, so that a SetActive inside Awake does not run Awake a second time.
  c.awoken_ = true;
  eng::Contain("Awake", &c, [&] { c.Awake(); });
}

void World::CallOnEnable(Component& c) {
  // State is updated before the handler runs. If OnEnable disables its own component,
  // RefreshComponent sees enableCalled_ set and calls OnDisable.
  c.enableCalled_ = true;
  AddToUpdates(c);
  // Start is not called here but in RunStartPhase. startQueued_ prevents a second entry when the
  // component is toggled before that phase, and the handle covers its destruction in the meantime.
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.push_back(Handle<Component>(&c));
  }
  eng::Contain("OnEnable", &c, [&] { c.OnEnable(); });
}

void World::CallOnDisable(Component& c) {
  c.enableCalled_ = false;
  RemoveFromUpdates(c);
  eng::Contain("OnDisable", &c, [&] { c.OnDisable(); });
}

void World::AddToUpdates(Component& c) {
  if (!c.wantsUpdates_ || c.updateIndex_ >= 0) return;
  c.updateIndex_ = static_cast<int>(updates_.size());
  updates_.push_back(&c);
}

void World::RemoveFromUpdates(Component& c) {
  if (c.updateIndex_ < 0) return;
  // The entry is blanked, not erased: DispatchList may be walking the list, and the other
  // components' updateIndex_ must stay valid. DispatchList closes the gaps afterwards.
  updates_[static_cast<size_t>(c.updateIndex_)] = nullptr;
  c.updateIndex_ = -1;
  updatesDirty_ = true;
}

void World::Destroy(Object* object, float delay) {
  if (!object || Resolve(object->slot_, object->generation_) != object) return;
  if (delay > 0) {
    // destroyPending_ stays unset during the delay, so the object keeps updating and an immediate
    // Destroy can still overtake this one; the handle then resolves to null when its time comes.
    delayedDestroy_.push_back({Handle<Object>(object), Time::timeAsDouble() + delay});
    return;
  }
  if (object->destroyPending_) return;
  object->destroyPending_ = true;
  pendingDestroy_.push_back(Handle<Object>(object));
}

// Removes due entries by moving the last one into their place, so the index only advances past
// entries that stay. With times 1, 5 and 0.5 at game time 2, the first is taken, 0.5 moves to the
// front and is taken next, and 5 remains. Due objects are therefore not queued in order of time.
void World::ProcessDelayedDestroys(double gameTime) {
  for (size_t i = 0; i < delayedDestroy_.size();) {
    if (delayedDestroy_[i].at <= gameTime) {
      Object* o = delayedDestroy_[i].target.get();
      delayedDestroy_[i] = delayedDestroy_.back();
      delayedDestroy_.pop_back();
      // This only queues the object; it lives until FlushDestroys runs.
      if (o) Destroy(o, 0);
    } else {
      ++i;
    }
  }
}

void World::FlushDestroys() {
  ENG_ASSERT(!flushing_,
             "the destroy flush was entered again from inside itself: a handler it runs "
             "(OnDisable, OnDestroy) ran a frame; call Destroy(obj) there and let the running "
             "flush take it");
  if (flushing_) return;
  flushing_ = true;
  // Handlers that destroy more objects append to the queue; the loop takes them too.
  while (!pendingDestroy_.empty()) {
    // Swapped out so that handlers can append to pendingDestroy_ without disturbing the loop over
    // this batch.
    std::vector<Handle<Object>> batch;
    batch.swap(pendingDestroy_);
    for (auto& h : batch) {
      Object* o = h.get();
      // An earlier entry may have taken this one along, for example when a parent and its child
      // were both queued.
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        DestroyNow(go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        DestroyComponentNow(*c);
      }
    }
  }
  flushing_ = false;
}

// First pass of destruction. dying_ is set before the object's own handlers run, which keeps a
// SetActive or set_enabled call in them from triggering further callbacks on it.
void World::DisableTree(GameObject& go) {
  go.dying_ = true;
  if (go.hierarchyActive_) {
    go.hierarchyActive_ = false;
    for (size_t i = 0; i < go.components_.size(); ++i) {
      Component& c = *go.components_[i];
      if (c.enableCalled_) CallOnDisable(c);
    }
  }
  // Done for inactive objects too, unlike the OnDisable calls above.
  for (size_t i = 0; i < go.components_.size(); ++i) go.components_[i]->StopAllTasks();
  std::vector<Transform*> children = go.transform_->children_;
  for (Transform* child : children) DisableTree(child->gameObject());
}

// Second pass: OnDestroy, children before parents. Nothing is freed by this pass itself. A
// component that was never awake is marked destroyed without getting OnDestroy.
void World::DestroyTreeCallbacks(GameObject& go) {
  std::vector<Transform*> children = go.transform_->children_;
  for (Transform* child : children) DestroyTreeCallbacks(child->gameObject());
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    if (c.destroyed_) continue;
    c.destroyed_ = true;
    if (c.awoken_) eng::Contain("OnDestroy", &c, [&] { c.OnDestroy(); });
  }
}

// Last pass, run after the callbacks. Components leave the update list and lose their slots before
// clear() deletes them, so neither updates_ nor a handle keeps pointing at freed memory.
void World::FreeTree(GameObject& go) {
  std::vector<Transform*> children = go.transform_->children_;
  for (Transform* child : children) FreeTree(child->gameObject());
  for (auto& c : go.components_) {
    c->StopAllTasks();
    RemoveFromUpdates(*c);
    Unregister(*c);
  }
  go.components_.clear();
  Unregister(go);  // frees the GameObject itself (the slot owned it)
}

void World::RemoveRoot(Scene& scene, GameObject* go) {
  auto it = std::find(scene.roots_.begin(), scene.roots_.end(), go);
  if (it != scene.roots_.end()) scene.roots_.erase(it);
}

void World::DetachFromParent(GameObject& go) {
  Transform* t = go.transform_;
  if (t->parent_) {
    auto& sib = t->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
    t->parent_ = nullptr;
  } else if (go.scene_) {
    RemoveRoot(*go.scene_, &go);
  }
}

void World::DestroyNow(GameObject* object) {
  ENG_ASSERT(!object || !object->dying_,
             "DestroyNow('" + object->name() +
                 "'): the World is busy destroying this object already (a handler "
                 "of its own destruction asked again); use Destroy(obj), which leaves a dying object alone");
  if (!object || object->dying_) return;
  Handle<GameObject> h(object);
  DisableTree(*object);
  DestroyTreeCallbacks(*object);
  // A handler may have caused the object to be freed already, so the handle is tested before the
  // reference is used again.
  if (!h) return;
  // Only the top object needs unlinking from a surviving parent or scene; its descendants go
  // together with it.
  DetachFromParent(*object);
  FreeTree(*object);
}

void World::DestroyComponentNow(Component& c) {
  if (dynamic_cast<Transform*>(&c)) {
    Log::Error("Destroy: a Transform cannot be destroyed on its own; destroy its GameObject ('" + c.name() +
               "') instead");
    // The request is refused, so the flag is taken back; otherwise the start and update loops
    // would go on skipping this Transform.
    c.destroyPending_ = false;
    return;
  }
  Handle<Component> h(&c);
  if (c.enableCalled_) CallOnDisable(c);
  c.StopAllTasks();
  if (!h) return;
  if (!c.destroyed_) {
    c.destroyed_ = true;
    if (c.awoken_) eng::Contain("OnDestroy", &c, [&] { c.OnDestroy(); });
  }
  // OnDestroy may itself have freed the component, for instance through its object.
  if (!h) return;
  GameObject& go = *c.gameObject_;
  RemoveFromUpdates(c);
  auto it = std::find_if(go.components_.begin(), go.components_.end(),
                         [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
  if (it == go.components_.end()) return;
  // Taken out of the object's list first, then unregistered; the component is deleted when `owned`
  // leaves scope.
  std::unique_ptr<Component> owned = std::move(*it);
  go.components_.erase(it);
  Unregister(*owned);
}

// ---------------------------------------------------------------- hierarchy

void World::SetSceneRecursive(GameObject& go, Scene* scene) {
  go.scene_ = scene;
  for (Transform* child : go.transform_->children_) SetSceneRecursive(child->gameObject(), scene);
}

// The new ancestors may differ in activity: moving an active object under an inactive parent
// disables it here, and moving it back out enables it.
void World::OnParentChanged(GameObject& go) { RefreshActivation(go); }

void World::MarkPersistent(GameObject* object) {
  if (!object) return;
  Transform* root = object->transform_->root();
  GameObject& r = root->gameObject();
  if (object != &r) {
    Log::Warning("DontDestroyOnLoad on '" + object->name() + "', which is not a root: its root '" + r.name() +
                 "' is kept instead");
  }
  if (r.scene_ == persistent_.get()) return;
  if (r.scene_) RemoveRoot(*r.scene_, &r);
  // No activation refresh is needed, because a root has no ancestors before or after the move.
  persistent_->roots_.push_back(&r);
  SetSceneRecursive(r, persistent_.get());
}

// Makes the object a root of the given scene. Its local pose is kept unchanged, so a former
// child's local values become its world values.
void World::MoveToScene(GameObject* object, Scene* scene) {
  ENG_ASSERT(!object || !object->dying_,
             "MoveToScene('" + object->name() + "'): the object is being destroyed; it cannot change scenes now");
  if (!object || !scene || object->dying_) return;
  // A child already in this scene does not return here, as it still has to be detached to become a
  // root.
  if (!object->transform_->parent_ && object->scene_ == scene) return;
  DetachFromParent(*object);
  scene->roots_.push_back(object);
  SetSceneRecursive(*object, scene);
  // Leaving an inactive parent can make the object active, so callbacks may run here.
  RefreshActivation(*object);
}

void World::DestroyRoots(Scene& scene) {
  // Works from the back and tests the list afresh each time, so roots that handlers create in this
  // scene during the teardown are destroyed as well. DestroyNow takes the root off the list.
  while (!scene.roots_.empty()) {
    GameObject* root = scene.roots_.back();
    if (!root->dying_) {
      DestroyNow(root);
      continue;
    }
    // A handler of this root's own destruction unloads its scene: the
    // destruction further up the stack finishes the root. Park it where it
    // can finish (looping on it here would never end, and its scene goes).
    ENG_ASSERT(false, "the scene \"" + scene.name() +
                          "\" was unloaded by a handler of the destruction of its "
                          "root '" +
                          root->name() +
                          "'; load the next scene through SceneManager instead, which "
                          "switches at the start of a frame");
    RemoveRoot(scene, root);
    // The holding scene cannot park a root of its own; such a root ends up with no scene.
    Scene* parking = &scene == holding_.get() ? nullptr : holding_.get();
    if (parking) parking->roots_.push_back(root);
    SetSceneRecursive(*root, parking);
  }
}

// ---------------------------------------------------------------- scenes

Scene* World::CreateScene(std::string name) {
  auto s = std::make_unique<Scene>();
  s->name_ = std::move(name);
  s->handle_ = nextSceneHandle_++;
  Scene* raw = s.get();
  scenes_.push_back(std::move(s));
  return raw;
}

void World::SetActiveScene(Scene* scene) {
  ENG_ASSERT(!scene || !scene->persistent_, "SetActiveScene(\"" + scene->name() +
                                                "\"): new objects would land in a scene no load replaces; pick "
                                                "a loaded scene, and DontDestroyOnLoad(obj) what must survive");
  if (scene && !scene->persistent_) active_ = scene;
}

// The persistent scene is listed only while it has roots, and the holding scene is left out
// altogether.
std::vector<Scene*> World::loadedScenes() const {
  std::vector<Scene*> out;
  out.reserve(scenes_.size() + 1);
  for (auto& s : scenes_) out.push_back(s.get());
  if (!persistent_->roots_.empty()) out.push_back(persistent_.get());
  return out;
}

Scene* World::FindScene(std::string_view name) const {
  for (auto& s : scenes_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

void World::UnloadScene(Scene* scene) {
  ENG_ASSERT(!scene || !scene->persistent_, "UnloadScene(\"" + scene->name() +
                                                "\"): the persistent and holding scenes live as long as the "
                                                "World; destroy their objects instead");
  if (!scene || scene->persistent_) return;
  DestroyRoots(*scene);
  scene->loaded_ = false;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == scene; });
  if (it == scenes_.end()) return;
  // Keeps the Scene alive until the function ends, while active_ is compared and redirected below.
  std::unique_ptr<Scene> keep = std::move(*it);
  scenes_.erase(it);
  // Falls back to the oldest remaining scene. If the last one was unloaded, a fresh "Init" is
  // created, so that parentless objects still have somewhere to go.
  if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
  if (!active_) active_ = CreateScene("Init");
}

GameObject* World::Find(std::string_view name) const {
  GameObject* found = nullptr;
  VisitAll(false, [&](const GameObject& go) {
    if (go.name() == name) found = const_cast<GameObject*>(&go);
    return found == nullptr;
  });
  return found;
}

// ---------------------------------------------------------------- phases

void World::RunStartPhase() {
  // Starts queued while Start runs are taken in the same phase.
  for (int round = 0; !startQueue_.empty(); ++round) {
    // Rounds 0 to 1000 run before this stops. What is still queued stays in startQueue_ for the
    // next start phase.
    if (round > 1000) {
      Log::Error("start phase: components keep creating components in Start; stopping this frame");
      break;
    }
    std::vector<Handle<Component>> batch;
    batch.swap(startQueue_);
    for (auto& h : batch) {
      Component* c = h.get();
      if (!c) continue;
      // Cleared even if Start is skipped below: a component that is disabled now is queued again
      // by its next OnEnable.
      c->startQueued_ = false;
      if (c->started_ || !c->enableCalled_ || c->destroyPending_) continue;
      c->started_ = true;
      eng::Contain("Start", c, [&] { c->Start(); });
    }
  }
}

void World::DispatchList(const char* what, void (Component::*call)()) {
  // New entries appended during the loop are not started yet, so they are skipped anyway.
  std::vector<Component*>& list = updates_;
  // Fixing the count also matters for a started component that a handler disables and enables
  // again: it moves to the end, beyond n, and is not called twice in one pass.
  size_t n = list.size();
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i];
    // Blank entries were removed during or before this pass. The started() test ensures that no
    // update comes before Start.
    if (!c || !c->started() || c->IsDestroyPending()) continue;
    eng::Contain(what, c, [&] { (c->*call)(); });
  }
  // Closes the gaps while keeping the order: [A, null, B] becomes [A, B], and B's updateIndex_
  // goes from 2 to 1.
  if (updatesDirty_) {
    size_t w = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) continue;
      list[w] = list[i];
      list[w]->updateIndex_ = static_cast<int>(w);
      ++w;
    }
    list.resize(w);
    updatesDirty_ = false;
  }
}

void World::DispatchUpdate() { DispatchList("Update", &Component::Update); }
void World::DispatchFixedUpdate() { DispatchList("FixedUpdate", &Component::FixedUpdate); }
void World::DispatchLateUpdate() { DispatchList("LateUpdate", &Component::LateUpdate); }

// ---------------------------------------------------------------- free functions

void Destroy(Object* object, float delay) {
  // Without a World this does nothing, whereas DontDestroyOnLoad throws in that case.
  if (object && World::HasCurrent()) World::Current().Destroy(object, delay);
}

void DontDestroyOnLoad(GameObject* object) { World::Current().MarkPersistent(object); }

// ---------------------------------------------------------------- Component / GameObject

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }

void Component::set_enabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  World::Current().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = (status == 0 && demangled) ? demangled : mangled;
  // __cxa_demangle returns a malloc'ed buffer that the caller must free; `out` already holds a
  // copy, and freeing null is allowed.
  std::free(demangled);
  // Logs read better without namespaces ("eng::SpriteRenderer" -> "SpriteRenderer").
  auto pos = out.rfind("::");
  // Names with template arguments stay whole, because the last "::" may lie inside the brackets:
  // "eng::Box<eng::Item>" would be cut to "Item>".
  if (pos != std::string::npos && out.find('<') == std::string::npos) out = out.substr(pos + 2);
  return out;
}

GameObject* GameObject::Create(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
  return World::Current().CreateObject(std::move(name), parent, std::move(transform));
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  // During destruction the flag is still stored, but no callbacks follow from it.
  if (dying_) return;
  World::Current().OnActiveChanged(*this);
}

}  // namespace eng
