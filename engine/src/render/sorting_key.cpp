#include "eng/render/sorting_key.h"

#include "eng/render/sorting_layer.h"

namespace eng {

void SortingKey::set_sortingLayerID(int id) {
  // Ids equal ranks; an unknown one is warned about and gives 0, "Default".
  sortingLayerID_ = SortingLayer::GetLayerValueFromID(id);
}

std::string SortingKey::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID_); }

void SortingKey::set_sortingLayerName(std::string_view name) { sortingLayerID_ = SortingLayer::NameToID(name); }

}  // namespace eng
