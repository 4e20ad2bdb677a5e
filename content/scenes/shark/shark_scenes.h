#pragma once
// The shark chapter's scenes, in playing order:
//   "Shark_Fishing"  the opening film, the fishing game, the film of the catch
//   "Shark_Rescue"   the rescue game
//   "Shark_Teeth"    the film of the open mouth, the teeth game, the smile
// and the templates their games spawn ("Shark/Fish", "Shark/RescueBubble",
// "Shark/Germ0" to 2). Main thread only.

namespace nautilo::content {

inline constexpr const char* kSharkFishingScene = "Shark_Fishing";
inline constexpr const char* kSharkRescueScene = "Shark_Rescue";
inline constexpr const char* kSharkTeethScene = "Shark_Teeth";

// Registers the scenes and templates (once; later calls do nothing).
void RegisterSharkScenes();

}  // namespace nautilo::content
