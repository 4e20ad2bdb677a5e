#pragma once
// The seal chapter's scenes, in playing order:
//   "Seal_Find"    the opening film, then the sand castle game (SealFindGame)
//   "Seal_Jump"    the jump game over the running crabs (SealJumpGame)
//   "Seal_Rhythm"  the family's song (SealRhythmGame over a RhythmGame),
//                  then the closing film
// Each is built on the chapter scene kit (content/scenes/common/chapter_scene.h)
// over the beach backdrop.
namespace nautilo::content {

inline constexpr const char* kSealFindScene = "Seal_Find";
inline constexpr const char* kSealJumpScene = "Seal_Jump";
inline constexpr const char* kSealRhythmScene = "Seal_Rhythm";

void RegisterSealScenes();

}  // namespace nautilo::content
