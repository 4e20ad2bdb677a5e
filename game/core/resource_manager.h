#pragma once
// ResourceManager: the game's door to resources loaded by path (sprites,
// clips, templates, audio clips, XML text resources), over eng::Resources.
//
// Not a cache of its own: the engine keeps what it loaded for the run (until
// the scene registry releases what nothing uses). No state; created on first
// use and kept for the run. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "eng/scene/resources.h"
#include "game/core/singleton.h"

namespace nautilo {

class ResourceManager : public PersistentSingleton<ResourceManager> {
public:
  // The resource of type T at `path`, or nullptr when there is none (a
  // refused path is logged and gives nullptr too). A file that exists but
  // cannot be read still throws ResourceError.
  template <class T> std::shared_ptr<T> LoadResourceInPathOrNull(const std::string& path) {
    return eng::Resources::LoadOrNull<T>(path);
  }

  // Every T in `folder` and below, sorted by path; empty when there is none.
  template <class T> std::vector<std::shared_ptr<T>> LoadAllResourceInFolderOrNull(const std::string& folder) {
    return eng::Resources::LoadAll<T>(folder);
  }
};

}  // namespace nautilo
