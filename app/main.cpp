// The game executable: reads the command line, builds the App with the
// backends it asks for, installs the engine systems and runs.
#include "content/scenes/scenes.h"
#include "content/templates/effects/effect_templates.h"
#include "content/templates/guards/guard_templates.h"
#include "content/templates/loading/loading_template.h"
#include "content/templates/popups/popup_templates.h"
#include "content/templates/promotion/promotion_templates.h"
#include "content/templates/widgets/widget_templates.h"
#include "demo_scene.h"
#include "run_app.h"

int main(int argc, char** argv) {
  return nautilo::RunApp(argc, argv, "nautilo", [] {
    nautilo::content::RegisterWidgetTemplates();
    nautilo::content::RegisterEffectTemplates();
    nautilo::content::RegisterPopupTemplates();
    nautilo::content::RegisterGuardTemplates();
    nautilo::content::RegisterPromotionTemplates();
    nautilo::content::RegisterLoadingTemplate();
    nautilo::content::RegisterScenes();
    nautilo::BuildDemoScene();
  });
}
