#pragma once
// The fish chapter's scenes and the templates its games spawn:
//   "Fish_Scene01"  the opening cut-scene and the hide-and-seek game
//   "Fish_Scene02"  the catch game
//   "Fish_Scene03"  the jigsaw of the family and the closing cut-scene
// Each ends with the bubble transition or the closing film; the scene
// registry moves on after the last step. Main thread only.

namespace nautilo::content {

inline constexpr const char* kFishScene01 = "Fish_Scene01";
inline constexpr const char* kFishScene02 = "Fish_Scene02";
inline constexpr const char* kFishScene03 = "Fish_Scene03";
// The hidden fish and the crossing fish or trash.
inline constexpr const char* kHiddenFishTemplate = "Chapters/Fish/HiddenFish";
inline constexpr const char* kCrossingItemTemplate = "Chapters/Fish/CrossingItem";

void RegisterFishScenes();

}  // namespace nautilo::content
