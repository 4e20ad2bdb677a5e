// The game executable: reads the command line, builds the App with the
// backends it asks for, installs the engine systems, registers the game's
// templates and scenes and starts at the entry scene (or --start-scene).
#include "content/content.h"
#include "content/scenes/intro/intro_scenes.h"
#include "eng/core/log.h"
#include "eng/scene/scene_manager.h"
#include "run_app.h"

int main(int argc, char** argv) {
  return nautilo::RunApp(argc, argv, "nautilo", [] {
    nautilo::content::RegisterContent();
    const std::string& start = nautilo::RequestedStartScene();
    if (start.empty() || eng::SceneManager::IsRegistered(start)) {
      eng::SceneManager::LoadScene(start.empty() ? nautilo::content::kIntroSceneName : start);
    } else {
      eng::Log::Error("--start-scene: no scene \"" + start + "\"; starting at the entry scene");
      eng::SceneManager::LoadScene(nautilo::content::kIntroSceneName);
    }
  });
}
