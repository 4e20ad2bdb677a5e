#pragma once
// SceneTest with scene loading installed, an asset folder of its own and
// registrations that are undone after each test (the registries are static).
#include <fstream>
#include <string>
#include <vector>

#include "eng/scene/resources.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/templates.h"
#include "eng/scene/world.h"
#include "scene_fixture.h"
#include "support/light/temp_dir.h"

namespace scene_test {

// A tiny file resource: the text of "<path>.blob".
struct Blob {
  std::string text;
  std::string path;
};

// Registers the Blob loader; counts loads; "bad" content fails like a corrupt file.
inline int& BlobLoads() {
  static int n = 0;
  return n;
}
inline void RegisterBlobLoader() {
  eng::Resources::RegisterLoader<Blob>({".blob"}, [](const std::string& full, const std::string& path) {
    ++BlobLoads();
    std::ifstream in(full + ".blob");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text == "bad") throw eng::ResourceError(path, "not a blob");
    return std::make_shared<Blob>(Blob{text, path});
  });
}

class ScenesTest : public SceneTest {
protected:
  testing_support::TempDir assets;
  std::vector<std::string> scenes;
  std::vector<std::string> templates;

  ScenesTest() {
    eng::InstallScenes(engine);
    eng::Resources::Clear();
    eng::Resources::set_assetRoot(assets.path());
    RegisterBlobLoader();
    BlobLoads() = 0;
  }
  ~ScenesTest() override {
    for (auto& n : scenes) eng::SceneManager::Unregister(n);
    for (auto& p : templates) eng::Templates::Unregister(p);
    eng::SceneManager::SetPreloadsPerFrame(4);
    eng::Resources::Clear();
    eng::Resources::set_assetRoot({});
  }

  void AddScene(const std::string& name, eng::SceneDefinition def) {
    eng::SceneManager::Register(name, std::move(def));
    scenes.push_back(name);
  }
  void AddTemplate(const std::string& path, eng::Templates::Builder b) {
    eng::Templates::Register(path, std::move(b));
    templates.push_back(path);
  }
  void WriteAsset(const std::string& rel, const std::string& text) {
    auto file = assets.path() / rel;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  eng::World& world() { return engine.world(); }
};

}  // namespace scene_test
