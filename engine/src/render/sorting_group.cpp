/*
 * Copies the sorting key from another sorting group and ignores other component types.
 */
#include "eng/render/sorting_group.h"

namespace eng {

void SortingGroup::CopySettingsFrom(const Component& source) {
  if (auto* g = dynamic_cast<const SortingGroup*>(&source)) static_cast<SortingKey&>(*this) = *g;
}

}  // namespace eng
