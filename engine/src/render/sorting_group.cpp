#include "eng/render/sorting_group.h"

#include "eng/core/log.h"
#include "eng/render/sorting_layer.h"

namespace eng {

void SortingGroup::set_sortingLayerID(int id) {
  if (!SortingLayer::IsValid(id)) {
    Log::Warning("unknown sorting layer id " + std::to_string(id) + " on a SortingGroup; using \"Default\"");
    id = 0;
  }
  sortingLayerID_ = id;
}

std::string SortingGroup::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID_); }
void SortingGroup::set_sortingLayerName(std::string_view name) { sortingLayerID_ = SortingLayer::NameToID(name); }

void SortingGroup::CopySettingsFrom(const Component& source) {
  if (auto* g = dynamic_cast<const SortingGroup*>(&source)) {
    sortingLayerID_ = g->sortingLayerID_;
    sortingOrder_ = g->sortingOrder_;
  }
}

}  // namespace eng
