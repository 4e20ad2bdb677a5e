/*
 * Keeps at most one loading screen up, however many callers ask for it, by pairing a list of
 * distinct ids with a handle to the screen's object. Adding a new id shows the screen and removing
 * the last one destroys it, while HideLoading ends both at once.
 */
#include "game/core/loading.h"

#include <algorithm>
#include <memory>

#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"
#include "eng/scene/templates.h"
#include "eng/scene/world.h"

namespace nautilo {

void Loading::ShowLoading() {
  if (currentLoadingObject->get()) return;
  // Loaded once and kept in the resource cache (a template is never unloaded).
  std::shared_ptr<eng::Template> loaded = eng::Resources::Load<eng::Template>(TEMPLATE_PATH);
  currentLoadingObject = eng::Instantiate(*loaded);
}

void Loading::HideLoading() {
  loading_ids->clear();
  DestroyLoadingObject();
}

void Loading::AddLoadingId(const std::string& id) {
  std::vector<std::string>& ids = *loading_ids;
  // Ids are not counted: after adding "a" twice, one RemoveLoadingId("a") releases it.
  if (std::find(ids.begin(), ids.end(), id) != ids.end()) return;
  ids.push_back(id);
  ShowLoading();
}

void Loading::RemoveLoadingId(const std::string& id) {
  std::vector<std::string>& ids = *loading_ids;
  const auto it = std::find(ids.begin(), ids.end(), id);
  // Leaving here keeps a screen opened by ShowLoading alone: its id list is empty, so the test
  // below would destroy it.
  if (it == ids.end()) return;
  ids.erase(it);
  if (ids.empty()) DestroyLoadingObject();
}

void Loading::DestroyLoadingObject() {
  if (eng::GameObject* go = currentLoadingObject->get()) eng::Destroy(go);
  // Emptied at once, so the next ShowLoading creates a new screen whenever the destroyed object
  // actually goes.
  currentLoadingObject->reset();
}

}  // namespace nautilo
