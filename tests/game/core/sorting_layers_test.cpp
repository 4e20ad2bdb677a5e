#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/render/sorting_layer.h"
#include "game/core/sorting_layers.h"

namespace {

// The ranks scenes and popups rely on: "Default" first, the cut-scene below
// world UI, popups above UI, the overlay (fades, dark canvas) above all.
TEST(SortingLayers, TheGameRegistersItsLayersInRankOrder) {
  eng::SortingLayer::Register(std::vector<std::string_view>{"Default", "Other"});
  nautilo::RegisterSortingLayers();
  const std::vector<std::string> expected = {"Default",    "Background", "Middleground",      "Character",
                                             "Foreground", "Effect",     "CutScene",          "WorldUI",
                                             "UI",         "Popup",      "ScreenSpaceOverlay"};
  std::vector<std::string> names(eng::SortingLayer::names().begin(), eng::SortingLayer::names().end());
  EXPECT_EQ(names, expected);
  EXPECT_FALSE(eng::SortingLayer::Exists("Other"));
  for (int rank = 0; rank < static_cast<int>(expected.size()); ++rank)
    EXPECT_EQ(eng::SortingLayer::GetLayerValueFromName(expected[static_cast<size_t>(rank)]), rank);
}

}  // namespace
