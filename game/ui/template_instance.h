#pragma once
// InstantiateTemplate<T>: a new copy of the template at `path` in the
// active scene, and the T on its root. A template without a T on its root
// is a content mistake: the copy is destroyed and ResourceError names the
// path. Main thread only.
#include <string>

#include "eng/core/error.h"
#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"
#include "eng/scene/templates.h"
#include "eng/scene/world.h"

namespace nautilo {

// `what` names T in the error ("ParentGate").
template <class T> T* InstantiateTemplate(const std::string& path, const std::string& what) {
  auto prefab = eng::Resources::Load<eng::Template>(path);
  eng::GameObject* go = eng::Instantiate(*prefab);
  if (T* root = go->GetComponent<T>()) return root;
  eng::Destroy(go);
  throw eng::ResourceError(path, "the template's root has no " + what);
}

}  // namespace nautilo
