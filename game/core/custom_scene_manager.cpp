#include "game/core/custom_scene_manager.h"

#include <memory>
#include <utility>

#include "eng/core/log.h"
#include "eng/scene/resources.h"
#include "eng/scene/scene_manager.h"

namespace nautilo {

namespace {
// Where a held load waits for its switch-in.
constexpr float kReadyProgress = 0.9f;
}  // namespace

bool CustomSceneManager::IsLoading() const { return loadTask_.IsRunning() || eng::SceneManager::isLoading(); }

bool CustomSceneManager::LoadScene(const std::string& sceneName, std::function<void()> loadComplete) {
  if (IsLoading()) {
    const std::string running = loadingSceneName_.empty() ? "another scene" : "\"" + loadingSceneName_ + "\"";
    eng::Log::Warning("CustomSceneManager: load of \"" + sceneName + "\" refused: " + running +
                      " is still loading (one load at a time)");
    return false;
  }
  if (!eng::SceneManager::IsRegistered(sceneName)) {
    eng::Log::Error("CustomSceneManager: scene \"" + sceneName + "\" is not registered; nothing is loaded");
    return false;
  }
  // A request left from before this load is not meant for it.
  activeCurrentScene = false;
  loadingSceneName_ = sceneName;
  loadTask_ = StartTask(CLoadScene(sceneName, std::move(loadComplete)));
  return true;
}

void CustomSceneManager::ActivateCurrentLoadedScene() {
  if (!IsLoading()) {
    eng::Log::Warning("CustomSceneManager: ActivateCurrentLoadedScene with no scene loading; ignored");
    return;
  }
  activeCurrentScene = true;
}

eng::Task CustomSceneManager::CLoadScene(std::string sceneName, std::function<void()> loadComplete) {
  co_await eng::NextFrame{};
  std::shared_ptr<eng::SceneLoadOperation> op;
  try {
    op = eng::SceneManager::LoadSceneAsync(sceneName);
  } catch (...) {
    loadingSceneName_.clear();
    throw;  // an unknown name: logged with this manager by the task's containment
  }
  op->set_allowSceneActivation(false);
  bool completeCalled = false;
  while (!op->isDone()) {
    if (op->progress() >= kReadyProgress) {
      if (!completeCalled) {
        completeCalled = true;
        if (loadComplete) loadComplete();
      }
      if (activeCurrentScene) {
        activeCurrentScene = false;
        op->set_allowSceneActivation(true);
        break;
      }
    }
    co_await eng::NextFrame{};
  }
  // The engine still counts the load as running until its switch-in.
  loadingSceneName_ = op->failed() ? "" : sceneName;
}

void CustomSceneManager::OnEnable() {
  eng::SceneManager::sceneLoaded.Add(this, &CustomSceneManager::OnSceneLoaded);
  eng::SceneManager::sceneUnloaded.Add(this, &CustomSceneManager::OnSceneUnloaded);
}

void CustomSceneManager::OnDisable() {
  eng::SceneManager::sceneLoaded.Remove(this, &CustomSceneManager::OnSceneLoaded);
  eng::SceneManager::sceneUnloaded.Remove(this, &CustomSceneManager::OnSceneUnloaded);
}

void CustomSceneManager::OnSceneLoaded(const std::string& name) {
  if (name == loadingSceneName_) loadingSceneName_.clear();
  eng::Log::Info("Scene " + name + " Loaded");
  // Keeps what the new scene's objects hold and frees what only the old one used.
  eng::Resources::UnloadUnused();
}

void CustomSceneManager::OnSceneUnloaded(const std::string& name) { eng::Log::Info("Scene " + name + " UnLoaded"); }

}  // namespace nautilo
