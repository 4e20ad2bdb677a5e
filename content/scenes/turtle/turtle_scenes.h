#pragma once
// The turtle chapter's scenes, in playing order:
//   "Turtle_Beach": the opening film, then the shell game (Turtle_Intro);
//   "Turtle_Shore": the leap game (Turtle_Jump);
//   "Turtle_Sea":   the swim game (Turtle_Swim), then the closing film.
namespace nautilo::content {

inline constexpr const char* kTurtleBeachScene = "Turtle_Beach";
inline constexpr const char* kTurtleShoreScene = "Turtle_Shore";
inline constexpr const char* kTurtleSeaScene = "Turtle_Sea";

void RegisterTurtleScenes();

}  // namespace nautilo::content
