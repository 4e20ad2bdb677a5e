#pragma once
// GameSceneController: the scene registry and the moves between scenes.
// A chapter (an EGameType 2..10) is a group of scenes played in configuration
// order; after its last scene comes the next chapter (after
// Nautilo_Adventure, Nautilo_Whale again), behind fades with an
// interstitial ad request. Only the exit button goes back to the lobby.
//
// The configurations are read from "Xml/sceneConfigurations" on first use
// (a missing or malformed resource throws there). Loads go through
// CustomSceneManager, one at a time: a move asked for while a load runs is
// refused with a warning and changes nothing (no chapter switch, no fade).
// A game type without configurations is logged as an error naming it and
// loads nothing. Static, run-long state; main thread only.
#include <functional>
#include <string>
#include <vector>

#include "game/core/game_types.h"
#include "game/core/run_long.h"
#include "game/core/scene_data.h"

namespace nautilo {

class GameSceneController {
public:
  GameSceneController() = delete;

  static constexpr const char* SCENE_CONFIG_FILE = "sceneConfigurations";
  static constexpr const char* LOBBY_SCENE_NAME = "Lobby";
  // The fades of ChangeSceneWithFade, in seconds each way.
  static constexpr float FADE_TIME = 1.0f;

  // The chapter being played; NotSet at start.
  static inline RunLong<EGameType> currentGame{EGameType::NotSet};
  // The scene names of currentGame, in configuration order.
  static inline RunLong<std::vector<std::string>> gameSceneNames;

  // Every configuration in document order (read on first use).
  static const std::vector<SceneData>& sceneConfigs();
  // Uses `configs` in place of the resource for the rest of the run.
  static void UseSceneConfigs(std::vector<SceneData> configs);

  static void InitializeGame(EGameType gameName);
  static std::vector<std::string> GetGameSceneNames(EGameType gameType);
  static EGameType GetCurrentGameType() { return currentGame; }
  // The name after the first occurrence of `currentGameSceneName`; "" after
  // the last one and for a name that is not in gameSceneNames.
  static std::string GetNextGameSceneNameOrEmpty(const std::string& currentGameSceneName);

  // Loads the chapter's first scene and holds it; the caller switches it in
  // with ActivateCurrentLoadedGame. False when refused or not configured.
  static bool LoadGame(EGameType gameName, std::function<void()> loadComplete);
  static void ActivateCurrentLoadedGame();
  // Moves on from the finished scene: the chapter's next scene at once, or
  // the next chapter behind fades with an ad request.
  static void CompleteGame(const std::string& gameSceneName);
  // Plays the chapter from its first scene behind fades.
  static bool LoadAndPlayGame(EGameType gameName, bool showAds);
  static bool GotoLobby(bool showAds);
  // Loads `sceneName`; when ready, fades out (touches off), then (ad
  // request if asked) tweens killed, sounds stopped, switch-in, fade in.
  static bool ChangeSceneWithFade(const std::string& sceneName, bool showAds);

  // The chapter after `game` in playing order (Adventure -> Whale).
  static EGameType NextChapter(EGameType game);

private:
  // The first scene of `gameName`, or "" with an error logged by `caller`.
  static std::string FirstSceneOrEmpty(EGameType gameName, const char* caller);
  static bool RefusedWhileLoading(const char* caller);

  static inline RunLong<std::vector<SceneData>> sceneConfigs_;
  static inline RunLong<bool> configsLoaded_{false};
};

}  // namespace nautilo
