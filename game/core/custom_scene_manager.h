#pragma once
// CustomSceneManager: the run-long scene loader. A load is a frame task on
// the manager's object: one frame later the scene starts loading in the
// background with its switch-in held; once it is ready `loadComplete` runs
// (once), and the scene is switched in at the first frame check after
// ActivateCurrentLoadedScene.
//
// One load at a time: from LoadScene until the engine has switched the
// scene in, a second LoadScene is refused with a warning and the first one
// goes on. ActivateCurrentLoadedScene counts only while a load runs; one made
// with no load running is dropped (with a warning), so it cannot switch in
// some later, unrelated load the moment that one is ready.
//
// On every scene loaded it logs "Scene <name> Loaded" and releases the
// resources nothing holds any more; on every unload "Scene <name> UnLoaded".
// Created on first Instance(), kept for the run. Main thread only.
#include <functional>
#include <string>

#include "eng/task/task.h"
#include "game/core/singleton.h"

namespace nautilo {

class CustomSceneManager : public PersistentSingleton<CustomSceneManager> {
public:
  CustomSceneManager() { wantsUpdates_ = false; }

  // A request to let the scene being loaded switch in; consumed by the load task.
  bool activeCurrentScene = false;

  // Starts loading `sceneName`; false (and a warning) while another load
  // runs, false (and an error) for a name no builder registered.
  bool LoadScene(const std::string& sceneName, std::function<void()> loadComplete = nullptr);
  // Lets the scene being loaded switch in once it is ready.
  void ActivateCurrentLoadedScene();
  // A load task runs, or the engine has a load that is not switched in yet.
  bool IsLoading() const;
  // The scene being loaded ("" when none).
  const std::string& loadingSceneName() const { return loadingSceneName_; }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  eng::Task CLoadScene(std::string sceneName, std::function<void()> loadComplete);
  void OnSceneLoaded(const std::string& name);
  void OnSceneUnloaded(const std::string& name);

  eng::TaskHandle loadTask_;
  std::string loadingSceneName_;
};

}  // namespace nautilo
