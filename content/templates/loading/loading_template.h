#pragma once
// The template "Loading": the loading screen the lobby shows while a chapter
// loads (Loading, game/core/loading.h). An overlay canvas above every popup,
// a dimmed full-screen backdrop that takes every touch meant for what lies
// below, and in the middle the little submarine frames of
// LoadingSpriteChanger. Main thread only.

namespace nautilo::content {

// Sorting order of the loading canvas on the "Popup" layer: above any popup.
inline constexpr int kLoadingSortingOrder = 30000;

// Registers the template (once; later calls do nothing).
void RegisterLoadingTemplate();

}  // namespace nautilo::content
