#pragma once
// The crab chapter's two scenes, in playing order:
//   "Crab_Bubble": the opening film (Crab_CutScene01), then the bubble game;
//   "Crab_Tongs":  the tongs game (its tutorial, ready-and-go, the run and
//                  its ending), then the closing film.
// Main thread only.
namespace nautilo {
class Crab_Bubble;
class Crab_Tongs;
}  // namespace nautilo

namespace nautilo::content {

inline constexpr const char* kCrabBubbleScene = "Crab_Bubble";
inline constexpr const char* kCrabTongsScene = "Crab_Tongs";

// Registers both scenes (once; later calls do nothing).
void RegisterCrabScenes();

// The steps' own objects, built under the step's object (the scene builders
// use them; so do the scene tests).
void BuildCrabBubbleStep(Crab_Bubble& game);
void BuildCrabTongsStep(Crab_Tongs& game);

}  // namespace nautilo::content
