#pragma once
// The lobby ("Lobby"): the chapter carousel over the sea, the settings and
// back-to-title buttons, the main music and the animals' spoken names.
namespace nautilo::content {

inline constexpr const char* kLobbySceneName = "Lobby";

// Registers the scene (idempotent).
void RegisterLobbyScene();

}  // namespace nautilo::content
