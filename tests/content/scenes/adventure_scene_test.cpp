// The adventure scene as a child sees it: the dive, the voyage, an animal
// met (its icon lit, the ring of stars), the window, and the finale, each
// saved into the build tree to look at (scene_shots/adventure_*.png) and
// checked to be drawn. The whole voyage is played by the play-through
// (tests/playthrough/adventure.script).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "content/scenes/adventure/adventure_scene.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/world.h"
#include "game/chapters/adventure/adventure_parts.h"
#include "game/chapters/adventure/adventure_submarine_game.h"
#include "scene_fixture.h"

namespace {

using namespace nautilo;

class AdventureScene : public scene_test::SceneTest {
protected:
  AdventureScene() : SceneTest(true) {}

  static eng::GameObject* Find(const std::string& name) { return eng::World::Current().Find(name); }
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) Frames(1);
    return done();
  }
  void TapOnWorld(const std::string& name) { app().TapWorld(Find(name)->transform().position().xy()); }
  bool Active(const std::string& name) {
    eng::GameObject* go = Find(name);
    return go && go->activeInHierarchy();
  }
};

TEST_F(AdventureScene, DiveVoyageMeetingWindowAndFinale) {
  eng::SceneManager::LoadScene(content::kAdventureSceneName);
  ASSERT_TRUE(RunUntilScene(content::kAdventureSceneName, 5));
  Frames(25);
  EXPECT_GT(Shot("adventure_dive"), 20);
  EXPECT_EQ(logs().Count(eng::LogLevel::Error, ""), 0) << logs().Dump();

  // The voyage: the next animal drifts in from the right.
  ASSERT_TRUE(RunUntil([&] { return Active("Voyage"); }, 120));
  auto* appear = Find("AnimalAppear")->GetComponent<AnimalAppear>();
  ASSERT_TRUE(RunUntil([&] { return appear->transform().position().x < 5; }, 400));
  EXPECT_GT(Shot("adventure_voyage"), 30);
  const std::string met = appear->GetCurrentAnimalName();

  // The child drags the submarine onto it.
  const eng::Vec2 sub = Find("Submarine")->transform().position().xy();
  app().DragWorld(sub, appear->transform().position().xy(), 10);
  ASSERT_TRUE(appear->Met());
  Frames(10);
  EXPECT_TRUE(Active(met + "_on"));
  EXPECT_FALSE(Active(met + "_off"));
  EXPECT_TRUE(Active("Found"));
  EXPECT_GT(Shot("adventure_met"), 30);

  // The window shows it large, its states playing.
  ASSERT_TRUE(RunUntil([&] { return Active("Window"); }, 200));
  Frames(40);
  EXPECT_GT(Shot("adventure_window_" + met), 30);
  Frames(30);  // the skip button shows after 2 s
  ASSERT_TRUE(Active("Skip"));
  TapOnWorld("Skip");
  ASSERT_TRUE(RunUntil([&] { return Active("Voyage"); }, 10));

  // Every other animal met already: the next visit is the finale.
  auto* voyage = Find("Voyage")->GetComponent<AdventureSubmarineGame>();
  voyage->gameObject().SetActive(false);
  for (auto& animal : appear->animalList) eng::Destroy(animal.get());
  appear->animalList.clear();
  voyage->gameObject().SetActive(true);
  Frames(40);
  EXPECT_TRUE(voyage->IsFinishing());
  EXPECT_GT(Shot("adventure_finale"), 30);
  EXPECT_EQ(logs().Count(eng::LogLevel::Error, ""), 0) << logs().Dump();
}

}  // namespace
