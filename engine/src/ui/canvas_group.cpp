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

void CanvasGroup::CopySettingsFrom(const Component& source) {
  if (auto* g = dynamic_cast<const CanvasGroup*>(&source)) {
    alpha = g->alpha;
    interactable = g->interactable;
    blocksRaycasts = g->blocksRaycasts;
    ignoreParentGroups = g->ignoreParentGroups;
  }
}

}  // namespace eng
