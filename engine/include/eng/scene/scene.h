#pragma once
// Scene: a named set of root objects. The World keeps the loaded scenes in
// load order, one of them active (new objects go there), plus the persistent
// scene for objects that survive scene changes.
#include <string>
#include <vector>

namespace eng {

class GameObject;

class Scene {
public:
  const std::string& name() const { return name_; }
  // Unique per loaded scene for the run.
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  bool isPersistent() const { return persistent_; }
  // Root objects in hierarchy order. Valid until the hierarchy changes.
  const std::vector<GameObject*>& roots() const { return roots_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }

private:
  friend class World;
  friend class Transform;
  std::string name_;
  int handle_ = 0;
  bool loaded_ = true;
  bool persistent_ = false;
  std::vector<GameObject*> roots_;
};

}  // namespace eng
