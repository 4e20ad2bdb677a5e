/*
 * Runs the registration of each template family and then of the scenes, in a fixed order; it keeps
 * no flag of its own, so calling it again is harmless only while the functions it calls guard
 * themselves.
 */
#include "content/content.h"

#include "content/scenes/scenes.h"
#include "content/templates/effects/effect_templates.h"
#include "content/templates/guards/guard_templates.h"
#include "content/templates/loading/loading_template.h"
#include "content/templates/popups/popup_templates.h"
#include "content/templates/promotion/promotion_templates.h"
#include "content/templates/widgets/widget_templates.h"

namespace nautilo::content {

void RegisterContent() {
  RegisterWidgetTemplates();
  RegisterEffectTemplates();
  RegisterPopupTemplates();
  RegisterGuardTemplates();
  RegisterPromotionTemplates();
  RegisterLoadingTemplate();
  RegisterScenes();
}

}  // namespace nautilo::content
