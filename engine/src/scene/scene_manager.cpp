#include "eng/scene/scene_manager.h"

#include <algorithm>
#include <map>

#include "eng/core/error.h"
#include "eng/core/log.h"
#include "eng/scene/engine.h"
#include "eng/scene/world.h"

namespace eng {
namespace {

// A held load reports exactly this until switch-in is allowed.
constexpr float kHeldProgress = 0.9f;

struct State {
  std::map<std::string, SceneDefinition, std::less<>> registry;
  std::shared_ptr<SceneLoadOperation> current;
  Engine* engine = nullptr;
  Engine::HookId postsHook = 0;
  Engine::HookId shutdownHook = 0;
  int preloadsPerFrame = 4;
};

State& S() {
  static State s;
  return s;
}

void ResetRun() {
  State& s = S();
  s.current.reset();
  s.engine = nullptr;
  s.postsHook = 0;
  s.shutdownHook = 0;
  SceneManager::sceneLoaded.Clear();
  SceneManager::sceneUnloaded.Clear();
}

}  // namespace

void SceneManager::Register(std::string name, SceneDefinition definition) {
  if (name.empty()) throw ArgumentError("SceneManager::Register: a scene needs a name");
  if (!definition.builder()) throw ArgumentError("SceneManager::Register(\"" + name + "\"): the builder is empty");
  auto& r = S().registry;
  if (r.count(name))
    Log::Warning("SceneManager: scene \"" + name + "\" registered again; the new builder replaces the old");
  r[std::move(name)] = std::move(definition);
}

void SceneManager::Unregister(const std::string& name) {
  if (auto it = S().registry.find(name); it != S().registry.end()) S().registry.erase(it);
}

bool SceneManager::IsRegistered(std::string_view name) { return S().registry.find(name) != S().registry.end(); }

std::vector<std::string> SceneManager::RegisteredNames() {
  std::vector<std::string> out;
  for (const auto& [name, def] : S().registry) out.push_back(name);
  return out;
}

void SceneManager::SetPreloadsPerFrame(int count) { S().preloadsPerFrame = std::max(1, count); }

std::shared_ptr<SceneLoadOperation> SceneManager::Request(const std::string& name, bool direct) {
  State& s = S();
  auto it = s.registry.find(name);
  if (it == s.registry.end()) throw MissingKeyError("scene", name);
  if (!s.engine)
    throw Error("SceneManager: loading \"" + name +
                "\" needs scene loading installed; call eng::InstallScenes(engine)");

  auto op = std::make_shared<SceneLoadOperation>();
  op->sceneName_ = name;
  if (s.current) {
    Log::Warning("SceneManager: load of scene \"" + name + "\" refused: scene \"" + s.current->sceneName_ +
                 "\" is still loading (one load at a time)");
    op->failed_ = true;
    op->done_ = true;
    return op;
  }
  op->definition_ = it->second;
  op->direct_ = direct;
  s.current = op;
  return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  return Request(name, false);
}

bool SceneManager::LoadScene(const std::string& name) { return !Request(name, true)->failed(); }

std::string SceneManager::activeSceneName() {
  if (!World::HasCurrent()) return {};
  Scene* s = World::Current().activeScene();
  return s ? s->name() : std::string();
}

bool SceneManager::isLoading() { return S().current != nullptr; }

std::shared_ptr<SceneLoadOperation> SceneManager::currentLoad() { return S().current; }

void SceneManager::Tick() {
  // Keep the operation alive through the step even if a handler starts another load.
  std::shared_ptr<SceneLoadOperation> op = S().current;
  if (!op) return;
  const auto& preloads = op->definition_.preloads();
  const size_t total = preloads.size();
  if (op->progress_ < kHeldProgress) {
    size_t budget = op->direct_ ? total : static_cast<size_t>(S().preloadsPerFrame);
    for (; budget > 0 && op->nextPreload_ < total; --budget) {
      size_t i = op->nextPreload_++;
      // The builder will meet the same problem at its own lookup; the load goes on.
      Contain("preloading \"" + op->definition_.preloadPaths()[i] + "\" for scene \"" + op->sceneName_ + "\"", nullptr,
              [&] { op->held_.push_back(preloads[i]()); });
    }
    // Exactly the held value once all are done: callers compare with >= 0.9.
    op->progress_ = op->nextPreload_ >= total
                        ? kHeldProgress
                        : kHeldProgress * static_cast<float>(op->nextPreload_) / static_cast<float>(total);
  }
  if (op->progress_ >= kHeldProgress && (op->allowActivation_ || op->direct_)) SwitchIn(op);
}

void SceneManager::SwitchIn(const std::shared_ptr<SceneLoadOperation>& op) {
  World& world = World::Current();
  // The new scene exists before the old ones go, so the World never falls
  // back to a placeholder scene and objects made during teardown stay with
  // the scene being torn down (its unload destroys them too).
  std::vector<Scene*> old;
  for (Scene* sc : world.loadedScenes())
    if (!sc->isPersistent()) old.push_back(sc);
  Scene* fresh = world.CreateScene(op->sceneName_);
  for (Scene* sc : old) {
    std::string name = sc->name();
    world.UnloadScene(sc);
    sceneUnloaded.Invoke(name);
  }
  world.SetActiveScene(fresh);

  // From here on nothing of the old scenes runs: a builder, Awake or loaded
  // handler may ask for the next load.
  S().current.reset();
  Contain("scene builder \"" + op->sceneName_ + "\"", nullptr, [&] { op->definition_.builder()(); });
  // Nothing holds preloaded resources for the scene any more but its objects,
  // so an UnloadUnused in a loaded handler keeps exactly what the scene uses.
  op->held_.clear();
  op->progress_ = 1.0f;
  op->done_ = true;
  sceneLoaded.Invoke(op->sceneName_);
  op->completed.Invoke(*op);
}

void InstallScenes(Engine& engine) {
  State& s = S();
  if (s.engine == &engine) {
    Log::Warning("InstallScenes: scene loading is already installed on this engine");
    return;
  }
  if (s.engine) {
    s.engine->RemoveHook(s.postsHook);
    s.engine->RemoveHook(s.shutdownHook);
  }
  ResetRun();
  s.engine = &engine;
  s.postsHook = engine.AddHook(Phase::Posts, 500, "scene loading", [] { SceneManager::Tick(); });
  s.shutdownHook = engine.AddHook(Phase::Shutdown, 500, "scene loading shutdown", [] {
    ResetRun();
    Resources::Clear();
  });
}

}  // namespace eng
