#pragma once
// The game's sorting layers, in rank order: "Default" is drawn first,
// "ScreenSpaceOverlay" last. Scenes, templates and popups name them as
// strings ("Popup", "CutScene"), so a renamed entry breaks them all.
// Header only, so engine tests can register the same table without linking
// the game.
#include <array>
#include <string_view>

#include "eng/render/sorting_layer.h"

namespace nautilo {

inline constexpr std::array<std::string_view, 11> kSortingLayers = {
    "Default",  "Background", "Middleground", "Character", "Foreground",         "Effect",
    "CutScene", "WorldUI",    "UI",           "Popup",     "ScreenSpaceOverlay",
};

// Makes them the engine's table. The app calls it first thing at start-up;
// tests through testing_support (HeadlessApp, ResetGameRun).
inline void RegisterSortingLayers() { eng::SortingLayer::Register(kSortingLayers); }

}  // namespace nautilo
