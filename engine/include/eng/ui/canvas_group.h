#pragma once
// CanvasGroup: settings for a UI subtree as a whole: an alpha multiplied into
// every graphic below, whether the subtree takes part in raycasts, and
// whether its selectables are interactable. Groups multiply down the tree
// unless one sets ignoreParentGroups. Read by Canvas and Selectable.
#include "eng/scene/component.h"

namespace eng {

class CanvasGroup : public Component {
public:
  CanvasGroup() { wantsUpdates_ = false; }
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Whether selectables at `t` are interactable by every enabled group above.
  static bool AllowsInteraction(const class Transform& t);

  void CopySettingsFrom(const Component& source) override;
};

}  // namespace eng
