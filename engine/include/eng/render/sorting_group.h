#pragma once
// SortingGroup: makes the renderers of its object's subtree sort as one
// unit, placed by the group's layer and order among everything else; inside
// the group, members sort by their own layer, order and hierarchy order.
// Groups nest. Only the setting lives here; the render pass reads it.
#include "eng/render/sorting_key.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace eng {

// The sorting layer and order are its settings (eng/scene/settings.h) and
// come with SortingKey's accessors.
class SortingGroup : public WithSettings<Component, SortingKey> {
public:
  SortingGroup() { wantsUpdates_ = false; }
};

}  // namespace eng
