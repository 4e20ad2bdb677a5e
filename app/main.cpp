// The game executable: reads the command line, builds the App with the
// backends it asks for, installs the engine systems, registers the game's
// templates and scenes and starts at the entry scene (or --start-scene).
#include "content/content.h"
#include "run_app.h"

int main(int argc, char** argv) {
  return nautilo::RunApp(argc, argv, "nautilo", [] {
    nautilo::content::RegisterContent();
    nautilo::LoadStartScene();
  });
}
