#pragma once
// The entry scene ("Intro": the start-up step, the intro video, the next
// scene loading behind it) and the title screen ("Title": the title art,
// the play, settings and promotion buttons over the sea).
namespace nautilo::content {

inline constexpr const char* kIntroSceneName = "Intro";
inline constexpr const char* kTitleSceneName = "Title";

// Registers both scenes (idempotent).
void RegisterIntroScenes();

}  // namespace nautilo::content
