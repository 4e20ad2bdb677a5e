#include "eng/render/sorting_layer.h"

#include <array>

#include "eng/core/log.h"

namespace eng {

namespace {
constexpr std::array<std::string_view, 11> kLayers = {
    "Default", "Background", "Middleground", "Character", "Foreground", "Effect",
    "CutScene", "WorldUI", "UI", "Popup", "ScreenSpaceOverlay",
};

int Find(std::string_view name) {
  for (size_t i = 0; i < kLayers.size(); ++i)
    if (kLayers[i] == name) return static_cast<int>(i);
  return -1;
}
}  // namespace

std::span<const std::string_view> SortingLayer::names() { return kLayers; }
int SortingLayer::layerCount() { return static_cast<int>(kLayers.size()); }
bool SortingLayer::Exists(std::string_view name) { return Find(name) >= 0; }
bool SortingLayer::IsValid(int id) { return id >= 0 && id < layerCount(); }

// Ids equal ranks: the table is fixed at build time, so there is no reason
// for the two to differ.
int SortingLayer::NameToID(std::string_view name) {
  int i = Find(name);
  if (i < 0) {
    Log::Warning("unknown sorting layer \"" + std::string(name) + "\"; using \"Default\"");
    return 0;
  }
  return i;
}

std::string SortingLayer::IDToName(int id) {
  if (!IsValid(id)) {
    Log::Warning("unknown sorting layer id " + std::to_string(id) + "; using \"Default\"");
    return "Default";
  }
  return std::string(kLayers[static_cast<size_t>(id)]);
}

int SortingLayer::GetLayerValueFromName(std::string_view name) { return NameToID(name); }

int SortingLayer::GetLayerValueFromID(int id) {
  if (!IsValid(id)) {
    Log::Warning("unknown sorting layer id " + std::to_string(id) + "; using \"Default\"");
    return 0;
  }
  return id;
}

}  // namespace eng
