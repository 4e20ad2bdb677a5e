#pragma once
// SceneManager: scenes as C++ builder functions registered by name, loaded
// directly or in the background, one load at a time.
//
//   eng::SceneManager::Register("Lobby", [] { eng::GameObject::Create("Carousel")->AddComponent<...>(); });
//   auto op = eng::SceneManager::LoadSceneAsync("Lobby");
//   op->set_allowSceneActivation(false);   // progress holds at 0.9
//   ...                                    // later:
//   op->set_allowSceneActivation(true);    // switched in at the next Posts phase
//
// A load runs in the Posts phase of the frames after the request (never
// inside the call): it preloads the resources the scene declares, a few per
// frame, with progress rising to 0.9; once switch-in is allowed it unloads
// every loaded non-persistent scene (their objects get OnDisable/OnDestroy
// and every handle to them resolves to none), then creates the new scene,
// makes it active and runs its builder there (so GameObject::Create lands in
// it). Notices, in this order: sceneUnloaded for each old scene (load order),
// sceneLoaded for the new one, then the operation's `completed`.
// LoadScene (direct) is the same load with switch-in allowed and all preloads
// done in one frame: it takes effect at the next frame's Posts phase, so the
// component that asked is never destroyed under its own call.
// Persistent objects (DontDestroyOnLoad) survive; template prototypes too.
//
// Needs eng::InstallScenes(engine) (the app does it). Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "eng/event/event.h"
#include "eng/scene/resources.h"

namespace eng {

class Engine;

// What a scene is: its builder and the resources to load before switch-in.
class SceneDefinition {
public:
  using Builder = std::function<void()>;
  using Preloader = std::function<std::shared_ptr<void>()>;

  SceneDefinition() = default;
  SceneDefinition(Builder build) : build_(std::move(build)) {}  // NOLINT: a builder is a definition

  // Declares a resource to load (and hold) before the scene is switched in.
  template <class T> SceneDefinition& Preload(std::string path) {
    preloadPaths_.push_back(path);
    preloads_.push_back([path = std::move(path)] { return std::static_pointer_cast<void>(Resources::Load<T>(path)); });
    return *this;
  }

  const Builder& builder() const { return build_; }
  const std::vector<std::string>& preloadPaths() const { return preloadPaths_; }
  const std::vector<Preloader>& preloads() const { return preloads_; }

private:
  Builder build_;
  std::vector<std::string> preloadPaths_;
  std::vector<Preloader> preloads_;
};

// A scene load in progress. Never null: a refused request gives one that is
// failed() and done, whose `completed` never fires.
class SceneLoadOperation {
public:
  const std::string& sceneName() const { return sceneName_; }
  // 0 at the request, up to 0.9 while preloading, held there until switch-in
  // is allowed, 1 once the scene is switched in.
  float progress() const { return progress_; }
  bool allowSceneActivation() const { return allowActivation_; }
  void set_allowSceneActivation(bool value) { allowActivation_ = value; }
  // True once the scene is switched in (or the request was refused).
  bool isDone() const { return done_; }
  // The request was refused (another load was running); nothing will load.
  bool failed() const { return failed_; }

  // Once, after sceneLoaded, in the frame the scene is switched in.
  Event<SceneLoadOperation&> completed{"scene load completed handler"};

private:
  friend class SceneManager;
  std::string sceneName_;
  SceneDefinition definition_;
  std::vector<std::shared_ptr<void>> held_;  // preloaded, kept until the build
  size_t nextPreload_ = 0;
  float progress_ = 0;
  bool allowActivation_ = true;
  bool direct_ = false;
  bool done_ = false;
  bool failed_ = false;
};

class SceneManager {
public:
  using Builder = SceneDefinition::Builder;

  // Registers (or replaces, with a warning) the scene `name`.
  static void Register(std::string name, SceneDefinition definition);
  static void Register(std::string name, Builder build) {
    Register(std::move(name), SceneDefinition(std::move(build)));
  }
  static void Unregister(const std::string& name);
  static bool IsRegistered(std::string_view name);
  // Registered names, sorted (the content checker walks them).
  static std::vector<std::string> RegisteredNames();

  // Background load. Throws MissingKeyError for an unknown scene. While
  // another load runs the request is refused with a warning naming both
  // scenes, and the returned operation is failed().
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
  // Direct load, switched in at the next frame's Posts phase. Same errors;
  // returns false when refused.
  static bool LoadScene(const std::string& name);

  static std::string activeSceneName();
  // A load was requested and has not switched in yet.
  static bool isLoading();
  static std::shared_ptr<SceneLoadOperation> currentLoad();

  // How many declared resources a background load prepares per frame (>= 1).
  static void SetPreloadsPerFrame(int count);

  // Notices with the scene's name. Handlers end when InstallScenes runs again
  // or the engine shuts down (and, when bound to a component, with it).
  static inline Event<const std::string&> sceneLoaded{"sceneLoaded handler"};
  static inline Event<const std::string&> sceneUnloaded{"sceneUnloaded handler"};

  // The per-frame step; the Posts hook that InstallScenes adds calls it.
  static void Tick();

private:
  friend void InstallScenes(Engine& engine);
  static void SwitchIn(const std::shared_ptr<SceneLoadOperation>& op);
  static std::shared_ptr<SceneLoadOperation> Request(const std::string& name, bool direct);
};

// Installs scene loading on `engine`: the Posts-phase hook that advances
// loads, and a shutdown hook that drops a pending load, the notice handlers
// and the resource cache. Installing again (a new engine) starts clean.
void InstallScenes(Engine& engine);

}  // namespace eng
