#pragma once
// SortingGroup: makes the renderers of its object's subtree sort as one
// unit, placed by the group's layer and order among everything else; inside
// the group, members sort by their own layer, order and hierarchy order.
// Groups nest. Only the setting lives here; the render pass reads it.
#include <string>
#include <string_view>

#include "eng/scene/component.h"

namespace eng {

class SortingGroup : public Component {
public:
  SortingGroup() { wantsUpdates_ = false; }
  int sortingLayerID() const { return sortingLayerID_; }
  void set_sortingLayerID(int id);
  std::string sortingLayerName() const;
  void set_sortingLayerName(std::string_view name);
  int sortingOrder() const { return sortingOrder_; }
  void set_sortingOrder(int order) { sortingOrder_ = order; }
  void CopySettingsFrom(const Component& source) override;

private:
  int sortingLayerID_ = 0;
  int sortingOrder_ = 0;
};

}  // namespace eng
