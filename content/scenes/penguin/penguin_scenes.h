#pragma once
// The penguin chapter's two scenes: "Penguin_Arrange" (the opening film,
// then the dress-up game ending in the penguins' dance) and "Penguin_Find"
// (the find game, then the closing film). Registered by name with the
// scene registry; listed in assets/xml/sceneConfigurations.xml.
namespace nautilo::content {

inline constexpr const char* kPenguinArrangeScene = "Penguin_Arrange";
inline constexpr const char* kPenguinFindScene = "Penguin_Find";

void RegisterPenguinScenes();

}  // namespace nautilo::content
