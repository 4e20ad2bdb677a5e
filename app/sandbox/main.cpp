// nautilo_sandbox: the game's App with the game's flags and systems, opening
// the interaction sandbox scene instead of the game. Not shipped.
#include "app/run_app.h"
#include "content/templates/effects/effect_templates.h"
#include "interact_sandbox.h"

int main(int argc, char** argv) {
  return nautilo::RunApp(argc, argv, "nautilo_sandbox", [] {
    nautilo::content::RegisterEffectTemplates();  // the placed fish's sparkle
    nautilo::BuildInteractSandbox();
  });
}
