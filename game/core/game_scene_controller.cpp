/*
 * Turns requests to play, continue or leave a chapter into loads on CustomSceneManager. The
 * configurations, filtered by game type, become gameSceneNames, which CompleteGame searches to
 * choose between the next scene and the next chapter. A loaded scene is held until
 * ActivateCurrentLoadedScene switches it in: the load callbacks here do that themselves, while
 * LoadGame leaves it to its caller. CompleteGame depends on InitializeGame having run for the
 * chapter in play.
 */
#include "game/core/game_scene_controller.h"

#include <algorithm>
#include <utility>

#include "eng/core/log.h"
#include "eng/tween/tweens.h"
#include "game/audio/sound_manager.h"
#include "game/core/custom_scene_manager.h"
#include "game/core/roulette.h"
#include "game/core/util.h"
#include "game/core/xml_manager.h"
#include "game/input/input_controller.h"
#include "game/native/admob_controller.h"

namespace nautilo {

namespace {

void StopSoundsAndTweens() {
  SoundManager::Instance()->StopAllSounds();
  eng::Tweens::KillAll();
}

}  // namespace

const std::vector<SceneData>& GameSceneController::sceneConfigs() {
  // A separate flag, so an empty list also counts as loaded. The local vector is moved in only
  // after a successful read; if the read throws, the flag stays false and the next call reads
  // again.
  if (!*configsLoaded_) {
    std::vector<SceneData> configs;
    XmlManager::ReadXmlToList(SCENE_CONFIG_FILE, configs);
    sceneConfigs_ = std::move(configs);
    configsLoaded_ = true;
  }
  return *sceneConfigs_;
}

// Does not rebuild gameSceneNames, which is a copy: the chapter in play keeps its old names until
// the next InitializeGame.
void GameSceneController::UseSceneConfigs(std::vector<SceneData> configs) {
  sceneConfigs_ = std::move(configs);
  configsLoaded_ = true;
}

void GameSceneController::InitializeGame(EGameType gameName) {
  currentGame = gameName;
  gameSceneNames = GetGameSceneNames(gameName);
}

std::vector<std::string> GameSceneController::GetGameSceneNames(EGameType gameType) {
  std::vector<std::string> names;
  for (const SceneData& config : sceneConfigs())
    if (config.gameType == gameType) names.push_back(config.SceneName());
  return names;
}

std::string GameSceneController::GetNextGameSceneNameOrEmpty(const std::string& currentGameSceneName) {
  const std::vector<std::string>& names = *gameSceneNames;
  const auto it = std::find(names.begin(), names.end(), currentGameSceneName);
  // The first test must come first, since stepping past end() is invalid. With names A and B, A
  // gives B, while B and an unknown name give "".
  if (it == names.end() || it + 1 == names.end()) return "";
  return *(it + 1);
}

// Relies on consecutive chapter values: Nautilo_Penguin (9) gives 10, and Nautilo_Adventure (10)
// wraps to 2.
EGameType GameSceneController::NextChapter(EGameType game) {
  if (game == EGameType::Nautilo_Adventure) return EGameType::Nautilo_Whale;
  return static_cast<EGameType>(static_cast<int>(game) + 1);
}

std::string GameSceneController::FirstSceneOrEmpty(EGameType gameName, const char* caller) {
  std::vector<std::string> names = GetGameSceneNames(gameName);
  if (!names.empty()) return names.front();
  eng::Log::Error(std::string("GameSceneController::") + caller + ": no scene is configured for game type " +
                  GameTypeName(gameName) + " (" + std::to_string(static_cast<int>(gameName)) + ") in \"Xml/" +
                  SCENE_CONFIG_FILE + "\"; nothing is loaded");
  return "";
}

bool GameSceneController::RefusedWhileLoading(const char* caller) {
  CustomSceneManager* manager = CustomSceneManager::Instance();
  if (!manager->IsLoading()) return false;
  eng::Log::Warning(std::string("GameSceneController::") + caller + " refused: scene \"" + manager->loadingSceneName() +
                    "\" is still loading (one load at a time)");
  return true;
}

bool GameSceneController::LoadGame(EGameType gameName, std::function<void()> loadComplete) {
  // Checked before the chapter changes, so a refused call leaves it as it was.
  if (RefusedWhileLoading("LoadGame")) return false;
  // Looked up before InitializeGame, so a chapter without scenes leaves currentGame and
  // gameSceneNames untouched.
  const std::string first = FirstSceneOrEmpty(gameName, "LoadGame");
  if (first.empty()) return false;
  InitializeGame(gameName);
  return CustomSceneManager::Instance()->LoadScene(first, std::move(loadComplete));
}

void GameSceneController::ActivateCurrentLoadedGame() { CustomSceneManager::Instance()->ActivateCurrentLoadedScene(); }

void GameSceneController::CompleteGame(const std::string& gameSceneName) {
  const std::string next = GetNextGameSceneNameOrEmpty(gameSceneName);
  if (!next.empty()) {
    // Within a chapter the switch has no fade. Sounds and tweens run on during the load and stop
    // only when the new scene is ready to replace the old one.
    CustomSceneManager::Instance()->LoadScene(next, [] {
      StopSoundsAndTweens();
      CustomSceneManager::Instance()->ActivateCurrentLoadedScene();
    });
    return;
  }
  LoadAndPlayGame(NextChapter(currentGame), true);
}

bool GameSceneController::LoadAndPlayGame(EGameType gameName, bool showAds) {
  // Must precede the writes to lastContentsIdx and the chapter: a refusal by LoadScene itself
  // would come after they had changed.
  if (RefusedWhileLoading("LoadAndPlayGame")) return false;
  const std::string first = FirstSceneOrEmpty(gameName, "LoadAndPlayGame");
  if (first.empty()) return false;
  // Carousel index of the chapter, for example Nautilo_Crab: 4 - 2 = 2.
  Roulette::lastContentsIdx = static_cast<int>(gameName) - kFirstChapter;
  InitializeGame(gameName);
  return ChangeSceneWithFade(first, showAds);
}

bool GameSceneController::GotoLobby(bool showAds) { return ChangeSceneWithFade(LOBBY_SCENE_NAME, showAds); }

bool GameSceneController::ChangeSceneWithFade(const std::string& sceneName, bool showAds) {
  // The callbacks run after this function has returned, so they capture showAds by value.
  return CustomSceneManager::Instance()->LoadScene(sceneName, [showAds] {
    // No touch may start anything in the old scene while it fades away.
    InputController::Instance()->set_enabled(false);
    Util::Instance()->FadeOut(FADE_TIME, [showAds] {
      InputController::Instance()->set_enabled(true);
      if (showAds) AdmobController::ShowInterstitialAds();
      eng::Tweens::KillAll();
      SoundManager::Instance()->StopAllSounds();
      CustomSceneManager::Instance()->ActivateCurrentLoadedScene();
      Util::Instance()->FadeIn(FADE_TIME);
    });
  });
}

}  // namespace nautilo
