#pragma once
// The adventure chapter's one scene: the submarine dives in; the voyage and
// the window take turns, one animal met each time (kAdventureAnimals), with
// its icon lit on the panel at the top; when all are met, the finale and on
// to the first chapter. Main thread only.

namespace nautilo::content {

inline constexpr const char* kAdventureSceneName = "Adventure";

void RegisterAdventureScene();

}  // namespace nautilo::content
