#pragma once
// The chapter placeholders: until a chapter's own scenes are built, its
// scene configuration names one scene "<Animal>_Soon". It shows the sea, the
// chapter's animal playing its idle clip and a "coming soon" sign in the
// current language, with the chapter exit button. Its chain holds one step
// that completes when the child taps the animal, so the game goes on to the
// next chapter as after a real one. Main thread only.
#include <string>
#include <vector>

#include "game/core/game_types.h"

namespace nautilo::content {

struct PlaceholderChapter {
  EGameType gameType;
  const char* sceneName;
  const char* clipPath;
};

// Chapters 2..10 in playing order.
const std::vector<PlaceholderChapter>& PlaceholderChapters();

// Registers every placeholder scene (once; later calls do nothing).
void RegisterPlaceholderScenes();

}  // namespace nautilo::content
