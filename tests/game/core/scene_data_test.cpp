// One scene configuration from its XML element: member names or numbers
// for the enumerations, every attribute required, bad values named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/core/error.h"
#include "eng/data/xml_table.h"
#include "game/core/scene_data.h"

namespace {

using namespace nautilo;

eng::XmlTable Table(const std::string& attributes) {
  return eng::XmlTable::Parse("<data><scene " + attributes + "/></data>", "sceneConfigurations.xml");
}

TEST(SceneDataTest, ReadsEveryFieldByMemberNameOrNumber) {
  // Both elements must read alike: the numbers 0, 8 and 2 in the second mean the members Nautilo,
  // Nautilo_Seal and Game.
  const std::vector<std::string> elements{
      R"(packageName="Nautilo" gameType="Nautilo_Seal" sceneType="Game" sceneFolder="Scenes/Seal/" sceneName="Seal_1" sceneExtension=".scene")",
      R"(packageName="0" gameType="8" sceneType="2" sceneFolder="Scenes/Seal/" sceneName="Seal_1" sceneExtension=".scene")",
  };
  for (const std::string& e : elements) {
    SCOPED_TRACE(e);
    SceneData d;
    d.Initialize(Table(e).records.at(0));
    EXPECT_EQ(d.packageName, EPackageName::Nautilo);
    EXPECT_EQ(d.gameType, EGameType::Nautilo_Seal);
    EXPECT_EQ(d.sceneType, ESceneType::Game);
    EXPECT_EQ(d.SceneName(), "Seal_1");
    // The path is folder, name and extension with nothing put between them, so the folder needs
    // its own trailing slash.
    EXPECT_EQ(d.ScenePath(), "Scenes/Seal/Seal_1.scene");
  }
}

TEST(SceneDataTest, AMissingAttributeOrABadValueFailsNamingIt) {
  struct Case {
    std::string attributes;
    std::string named;
  };
  // Good values for the other attributes, so that a case fails on its one bad value; the leading
  // space separates them from what stands before.
  const std::string rest = R"( sceneFolder="f/" sceneName="n" sceneExtension=".scene")";
  // Names match by exact case, so nautilo_seal fails, and numbers are checked too: 11 is refused.
  const std::vector<Case> cases{
      {R"(packageName="Nautilo" gameType="nautilo_seal" sceneType="Game")" + rest, "gameType \"nautilo_seal\""},
      {R"(packageName="Nautilo" gameType="11" sceneType="Game")" + rest, "gameType \"11\""},
      {R"(packageName="Nautilo" gameType="Nautilo_Seal" sceneType="Level")" + rest, "sceneType \"Level\""},
      {R"(packageName="Other" gameType="Nautilo_Seal" sceneType="Game")" + rest, "packageName \"Other\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    SceneData d;
    try {
      d.Initialize(Table(c.attributes).records.at(0));
      ADD_FAILURE() << "no error";
    } catch (const eng::ArgumentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("line 1"), std::string::npos) << e.what();
    }
  }
  // sceneFolder and sceneExtension are left out here. The enumerations are valid, so the throw
  // comes from the absent attributes and has its own error type.
  SceneData d;
  EXPECT_THROW(
      d.Initialize(
          Table(R"(packageName="Nautilo" gameType="Nautilo_Seal" sceneType="Game" sceneName="n")").records.at(0)),
      eng::MissingKeyError);
}

}  // namespace
