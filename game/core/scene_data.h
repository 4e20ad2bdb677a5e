#pragma once
// SceneData: one scene configuration, an element of the XML text resource
// "sceneConfigurations" (read in document order by GameSceneController).
//
//   <scene packageName="Nautilo" gameType="Nautilo_Whale" sceneType="Game"
//          sceneFolder="Scenes/Whale/" sceneName="Whale_1" sceneExtension=".scene"/>
//
// All six attributes are required: a missing one fails the load with
// MissingKeyError, an enumeration value that is neither a member name (case
// matters) nor a member's number with ArgumentError naming source and line.
// Plain values; main thread (it is read through eng::Resources).
#include <optional>
#include <string>
#include <string_view>

#include "game/core/game_types.h"
#include "game/core/ixml_readable_data.h"

namespace nautilo {

// The maker's app packages a configuration can belong to. Carried, not used.
enum class EPackageName : int { Nautilo = 0 };

class SceneData : public IXmlReadableData {
public:
  EPackageName packageName = EPackageName::Nautilo;
  EGameType gameType = EGameType::NotSet;
  ESceneType sceneType = ESceneType::Game;
  std::string sceneFolderPath;
  std::string sceneExtension;

  // The name the scene is registered and loaded by.
  const std::string& SceneName() const { return sceneName_; }
  void set_SceneName(std::string name) { sceneName_ = std::move(name); }
  // Folder, name and extension plainly joined.
  std::string ScenePath() const { return sceneFolderPath + sceneName_ + sceneExtension; }

  void Initialize(const eng::XmlRecord& attributes) override;

private:
  std::string sceneName_;
};

// Member names of the enumerations, for configurations and messages.
std::optional<EGameType> ParseGameType(std::string_view text);
std::optional<ESceneType> ParseSceneType(std::string_view text);
std::optional<EPackageName> ParsePackageName(std::string_view text);
// "Nautilo_Whale"; a value that is no member reads as its number.
std::string GameTypeName(EGameType type);

}  // namespace nautilo
