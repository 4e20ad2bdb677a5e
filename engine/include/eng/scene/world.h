#pragma once
// World: the registry of every live Object, the loaded scenes, and the
// lifecycle machinery (activation, start queue, update lists, destruction).
// One World per Engine; reached through World::Current() by the free
// functions (Destroy, FindObjectOfType...). Main thread only.
//
// Failure containment: every component callback runs through eng::Contain
// (eng/scene/contain.h); an exception is logged naming the object and the
// frame goes on.
// The lifecycle plumbing and the frame phases are private: GameObject,
// Component, Transform and the Engine reach them as friends, tests through
// their own InternalAccess.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "eng/scene/contain.h"
#include "eng/scene/game_object.h"
#include "eng/scene/scene.h"

namespace eng {

class Engine;
class TaskScheduler;
struct InternalAccess;  // tests only: defined by the test support, never by the engine

class World {
public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The first World made becomes current; MakeCurrent switches (tests).
  static World& Current();
  static bool HasCurrent();
  void MakeCurrent();

  TaskScheduler& tasks() { return *tasks_; }

  // --- objects
  Object* Resolve(uint32_t slot, uint32_t generation) const;
  // Takes effect at the end of the frame, or `delay` seconds of game time later.
  void Destroy(Object* object, float delay = 0);
  // Runs the whole destruction now (scene unload and shutdown use it).
  void DestroyNow(GameObject* object);
  size_t liveObjectCount() const { return liveObjects_; }

  // --- scenes
  Scene* CreateScene(std::string name);
  Scene* activeScene() const { return active_; }
  void SetActiveScene(Scene* scene);
  Scene* persistentScene() const { return persistent_.get(); }
  // Loaded scenes in load order, the persistent scene last (only while it has objects).
  std::vector<Scene*> loadedScenes() const;
  Scene* FindScene(std::string_view name) const;
  // Destroys every object of the scene now and forgets it.
  void UnloadScene(Scene* scene);
  // Moves the object's root to the persistent scene.
  void MarkPersistent(GameObject* object);
  // Objects that belong to no loaded scene (template prototypes): queries and
  // scene loads never see this scene; its objects die with the World.
  Scene* holdingScene() const { return holding_.get(); }
  // Makes `object` a root of `scene` (leaving its parent, local values kept),
  // then applies activation: leaving an inactive parent runs Awake/OnEnable.
  void MoveToScene(GameObject* object, Scene* scene);

  // --- queries over all loaded scenes (depth-first per root, scenes in order)
  template <class T> T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    VisitAll(includeInactive, [&](const GameObject& go) {
      found = go.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitAll(includeInactive, [&](const GameObject& go) {
      for (T* t : go.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  // First active object with that name (a root or anywhere below).
  GameObject* Find(std::string_view name) const;
  template <class F> void VisitAll(bool includeInactive, F&& fn) const {
    for (Scene* s : loadedScenes())
      for (GameObject* root : s->roots())
        if (!root->VisitTree(includeInactive, fn)) return;
  }

private:
  friend class Engine;
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend struct InternalAccess;

  // --- used by GameObject/Component/Transform
  GameObject* CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform);
  void OnComponentAttached(GameObject& go, Component& c);
  void OnEnabledChanged(Component& c);
  void OnActiveChanged(GameObject& go);
  void OnParentChanged(GameObject& go);
  void SetSceneOf(GameObject& go, Scene* scene) { SetSceneRecursive(go, scene); }

  // --- phases, called by the frame driver in this order
  void RunStartPhase();
  void DispatchFixedUpdate();
  void DispatchUpdate();
  void DispatchLateUpdate();
  // Queues delayed destroys whose game time has come.
  void ProcessDelayedDestroys(double gameTime);
  void FlushDestroys();

  struct Slot {
    Object* object = nullptr;
    std::unique_ptr<GameObject> owner;  // game objects are owned by their slot
    uint32_t generation = 1;
  };
  struct DelayedDestroy {
    Handle<Object> target;
    double at;
  };

  void Register(Object& o);
  void Unregister(Object& o);
  // Applies enable/disable transitions for the subtree after an activation change.
  void RefreshActivation(GameObject& go);
  void RefreshComponent(Component& c, bool objectActive);
  void CallAwake(Component& c);
  void CallOnEnable(Component& c);
  void CallOnDisable(Component& c);
  void AddToUpdates(Component& c);
  void RemoveFromUpdates(Component& c);
  void DisableTree(GameObject& go);
  void DestroyTreeCallbacks(GameObject& go);
  void FreeTree(GameObject& go);
  void DetachFromParent(GameObject& go);
  void DestroyComponentNow(Component& c);
  void SetSceneRecursive(GameObject& go, Scene* scene);
  // Destroys the scene's roots now (unload, shutdown).
  void DestroyRoots(Scene& scene);
  void DispatchList(const char* what, void (Component::*call)());
  static void RemoveRoot(Scene& scene, GameObject* go);

  std::unique_ptr<TaskScheduler> tasks_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  size_t liveObjects_ = 0;
  int nextInstanceId_ = 1;
  int nextSceneHandle_ = 1;

  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> holding_;
  Scene* active_ = nullptr;

  std::vector<Component*> updates_;  // enabled+active components, tombstones are nullptr
  bool updatesDirty_ = false;
  std::vector<Handle<Component>> startQueue_;
  std::vector<Handle<Object>> pendingDestroy_;
  std::vector<DelayedDestroy> delayedDestroy_;
  bool flushing_ = false;
};

// Marks an object (or a component alone) for destruction at the end of the
// frame, or `delay` seconds of game time later. Null is ignored.
void Destroy(Object* object, float delay = 0);
template <class T> void Destroy(const Handle<T>& h, float delay = 0) { Destroy(h.get(), delay); }
void DontDestroyOnLoad(GameObject* object);
template <class T> T* FindObjectOfType(bool includeInactive = false) {
  return World::Current().FindObjectOfType<T>(includeInactive);
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return World::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace eng
