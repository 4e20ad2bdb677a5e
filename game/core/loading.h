#pragma once
// Loading: the loading screen, shown for as long as any reason for it is
// held (AddLoadingId / RemoveLoadingId) or between ShowLoading and
// HideLoading. The screen is an instance of the template "Loading" (loaded
// on first use and kept), an ordinary object of the current scene: a scene
// change takes it away with the scene.
// Static, run-long state; main thread only.
#include <string>
#include <vector>

#include "eng/scene/object.h"
#include "game/core/run_long.h"

namespace eng {
class GameObject;
}

namespace nautilo {

class Loading {
public:
  Loading() = delete;

  static constexpr const char* TEMPLATE_PATH = "Loading";

  // The reasons the loading screen is shown for.
  static inline RunLong<std::vector<std::string>> loading_ids;
  // The shown loading screen, or none.
  static inline RunLong<eng::Handle<eng::GameObject>> currentLoadingObject;

  // Shows the screen if none is shown.
  static void ShowLoading();
  // Drops every reason and removes the screen.
  static void HideLoading();
  // A new id is held (and the screen shown); a held one changes nothing.
  static void AddLoadingId(const std::string& id);
  // Drops a held id; the screen goes with the last one. Others: nothing.
  static void RemoveLoadingId(const std::string& id);

private:
  static void DestroyLoadingObject();
};

}  // namespace nautilo
