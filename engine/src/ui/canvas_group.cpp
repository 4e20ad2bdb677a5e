/*
 * Climbs from the object: disabled groups are skipped, a non-interactable one refuses, and
 * ignoreParentGroups ends the climb with a yes.
 */
#include "eng/ui/canvas_group.h"

#include "eng/scene/game_object.h"

namespace eng {

bool CanvasGroup::AllowsInteraction(const Transform& t) {
  for (const Transform* p = &t; p; p = p->parent()) {
    for (CanvasGroup* g : p->gameObject().GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

}  // namespace eng
