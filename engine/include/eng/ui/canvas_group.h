#pragma once
// CanvasGroup: settings for a UI subtree as a whole: an alpha multiplied into
// every graphic below, whether the subtree takes part in raycasts, and
// whether its selectables are interactable. Groups multiply down the tree
// unless one sets ignoreParentGroups. Read by Canvas and Selectable.
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace eng {

// What an instance of a template inherits (eng/scene/settings.h).
struct CanvasGroupSettings {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

class CanvasGroup : public WithSettings<Component, CanvasGroupSettings> {
public:
  CanvasGroup() { wantsUpdates_ = false; }

  // Whether selectables at `t` are interactable by every enabled group above.
  static bool AllowsInteraction(const class Transform& t);
};

}  // namespace eng
