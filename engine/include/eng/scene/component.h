#pragma once
// Component: behaviour attached to a GameObject. Lifecycle (driven by World):
//   Awake      once, when its object is first active in the hierarchy
//              (inside Instantiate / AddComponent / SetActive(true));
//   OnEnable   right after, and at every change to enabled-and-active;
//   Start      once, in the start phase of the next frame, before the first Update;
//   Update / FixedUpdate / LateUpdate while enabled and active (after Start);
//   OnDisable  paired with every OnEnable;
//   OnDestroy  once, only if Awake ran.
// Disabling a component does not stop its frame tasks; deactivating or
// destroying its object does. Main thread only.
#include <string>
#include <vector>

#include "eng/scene/object.h"

namespace eng {

class GameObject;
class Transform;
class Task;
class TaskHandle;

class Component : public Object {
public:
  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool value);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;

  // Frame tasks (see eng/task/task.h). A task started here runs synchronously
  // to its first wait. Starting one on an inactive object logs an error and
  // returns an empty handle.
  TaskHandle StartTask(Task&& task);
  void StopTask(const TaskHandle& handle);
  void StopAllTasks();

  // Type name for logs ("SoundManager"); demangled once per type.
  std::string TypeName() const;

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

protected:
  Component() = default;
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // After CopySettingsFrom: rebuild run-time state that follows from the
  // settings (pose arrays, caches). Default: nothing.
  virtual void OnSettingsCopied() {}

public:
  // Copies the template settings (eng/scene/settings.h) of `source`, a
  // component of the same type, then calls OnSettingsCopied. Instantiate
  // calls it; a component without settings copies nothing.
  void CopySettingsFrom(const Component& source) {
    CopySettingParts(source);
    OnSettingsCopied();
  }

private:
  template <class Base, class Settings> friend class WithSettings;
  // Only WithSettings overrides this: each level copies its own struct.
  virtual void CopySettingParts(const Component& /*source*/) {}

  friend class World;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and its OnDisable has not
  bool startQueued_ = false;
  bool destroyed_ = false;  // OnDestroy ran (or never will)
  int updateIndex_ = -1;    // slot in World's update list
protected:
  // Components that never need Update/FixedUpdate/LateUpdate (Transform) opt out.
  bool wantsUpdates_ = true;
};

}  // namespace eng
