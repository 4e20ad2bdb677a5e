#pragma once
// The blowfish chapter's scenes, in playing order:
//   "BlowFish_Balloon": the opening film, then the balloon game (drag Mipo
//                       the blowfish into the balloons, away from the black
//                       fish, until the gauge is full).
//   "BlowFish_Shark":   the shark game (tap the three blowfish until all are
//                       puffed up and the shark runs away), then the closing
//                       film.
// Main thread only.

namespace nautilo::content {

inline constexpr const char* kBlowfishBalloonSceneName = "BlowFish_Balloon";
inline constexpr const char* kBlowfishSharkSceneName = "BlowFish_Shark";

// Registers both scenes and the chapter's templates (idempotent).
void RegisterBlowfishScenes();

}  // namespace nautilo::content
