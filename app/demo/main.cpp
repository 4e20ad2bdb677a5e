// nautilo_demo: the same App, flags and systems, opening the animal demo
// scene (every chapter animal at play over the sea) instead of the game.
// The renderer's figures are measured on it (bench/demo).
#include "app/demo/demo_scene.h"
#include "app/run_app.h"
#include "content/content.h"

int main(int argc, char** argv) {
  return nautilo::RunApp(argc, argv, "nautilo_demo", [] {
    nautilo::content::RegisterContent();
    nautilo::BuildDemoScene();
  });
}
