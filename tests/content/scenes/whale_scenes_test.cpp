// The whale chapter's two scenes on the headless app with pixels: the steps
// in order, the hiding places' wobble, real taps and drags on the real
// objects, the score popup's buttons; screenshots of each film, both games
// mid-play and the popup (build/scene_shots/whale_*.png).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/scenes/whale/whale_scenes.h"
#include "eng/anim/clip_asset.h"
#include "eng/anim/vector_clip.h"
#include "eng/scene/game_object.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/transform.h"
#include "eng/scene/world.h"
#include "eng/tween/tweens.h"
#include "eng/ui/button.h"
#include "game/audio/audio_controller.h"
#include "game/chapters/whale/whale_find.h"
#include "game/chapters/whale/whale_song.h"
#include "game/core/cut_scene.h"
#include "game/core/game_controller.h"
#include "game/core/game_scene_controller.h"
#include "game/input/user_input.h"
#include "game/presentation/timer.h"
#include "game/ui/popup_score.h"
#include "scene_fixture.h"

namespace {

using nautilo::GameBase;
using nautilo::Whale_Find;
using nautilo::Whale_Song;

class WhaleScenes : public scene_test::SceneTest {
protected:
  WhaleScenes() : SceneTest(true) {}

  // The scene shot whale_`name`.png.
  int Shot(const std::string& name) { return SceneTest::Shot("whale_" + name); }

  void Load(const char* scene) {
    nautilo::GameSceneController::InitializeGame(nautilo::EGameType::Nautilo_Whale);
    eng::SceneManager::LoadScene(scene);
    ASSERT_TRUE(RunUntilScene(scene, 10));
    Frames(1);
  }
  // The first object of that name, shown or not.
  static eng::GameObject* Find(const std::string& name) {
    eng::GameObject* found = nullptr;
    eng::World::Current().VisitAll(true, [&](const eng::GameObject& go) {
      if (go.name() == name) found = const_cast<eng::GameObject*>(&go);
      return found == nullptr;
    });
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  template <class T> static T* Step(const std::string& name) {
    eng::GameObject* go = Find(name);
    return go ? go->GetComponent<T>() : nullptr;
  }
  static bool Active(const std::string& name) { return eng::World::Current().Find(name) != nullptr; }
  // The clip the named object shows.
  static std::string ClipOf(const std::string& name) {
    eng::GameObject* go = Find(name);
    auto* clip = go ? go->GetComponent<eng::VectorClip>() : nullptr;
    return clip && clip->clip() ? clip->clip()->path : "";
  }
  // Runs until the named step is the active one (false after `maxFrames`).
  bool RunUntilStep(const std::string& name, int maxFrames) {
    return app().RunUntil([&] { return Active(name); }, maxFrames);
  }
  void TapAt(eng::Vec3 world) {
    app().TapWorld(world.xy());
    Frames(1);
  }
};

TEST_F(WhaleScenes, FindSceneOpensWithTheFilmThenEveryTapWobblesAndTheWhalesComeOutInTheirTurn) {
  Load(nautilo::content::kWhaleFindSceneName);
  EXPECT_TRUE(Active("Whale_Opening"));
  EXPECT_FALSE(Active("Whale_Find"));
  Frames(50);  // the baby loops over its mother
  EXPECT_GT(Shot("opening"), 20);

  ASSERT_TRUE(RunUntilStep("Whale_Find", 30 * 8));
  Frames(2);
  auto* find = Step<Whale_Find>("Whale_Find");
  ASSERT_NE(find, nullptr);
  EXPECT_FALSE(Active("MomWhale"));
  EXPECT_FALSE(Active("BabyWhale"));

  // The rocks hide no one: a tap rocks them at once and they come back to rest.
  eng::Transform* rock = &Find("Rock")->transform().GetChild(0)->gameObject().transform();
  const eng::Vec3 rockAt = Find("Rock")->transform().position();
  app().TapWorld(rockAt.xy());
  Frames(2);
  EXPECT_GT(std::abs(rock->localEulerAngles().z), 0.5f) << "the first frames after a tap rock the place";
  // Taps during a wobble start it again from rest: it never drifts.
  for (int i = 0; i < 6; ++i) TapAt(rockAt);
  Frames(30);
  EXPECT_NEAR(rock->localEulerAngles().z, 0.0f, 0.01f);
  EXPECT_NEAR(rock->localScale().x, 1.0f, 1e-4f);
  EXPECT_EQ(find->momTouchCount + find->babyTouchCount, 0);

  // The mother's coral, tapped 19 times: she still hides; the coral wobbles too.
  const eng::Vec3 coralAt = Find("Coral")->transform().position();
  for (int i = 0; i < 19; ++i) TapAt(coralAt);
  EXPECT_EQ(find->momTouchCount, 19);
  EXPECT_FALSE(Active("MomWhale"));
  EXPECT_GT(std::abs(Find("Coral")->transform().GetChild(0)->localEulerAngles().z), 0.1f);
  EXPECT_GT(Shot("find"), 20);
  TapAt(coralAt);
  EXPECT_TRUE(Active("MomWhale"));
  EXPECT_FALSE(Active("MomSpot"));
  Frames(45);  // she comes out over her coral and waits
  EXPECT_EQ(ClipOf("MomWhale"), "Clips/Animals/Whale/idle");

  const eng::Vec3 seaweedAt = Find("Seaweed")->transform().position();
  for (int i = 0; i < 15; ++i) TapAt(seaweedAt);
  EXPECT_TRUE(Active("BabyWhale"));
  Frames(45);  // out it comes, and the two laugh together
  EXPECT_EQ(ClipOf("MomWhale"), "Clips/Chapters/Whale/mom_laugh");
  EXPECT_EQ(ClipOf("BabyWhale"), "Clips/Chapters/Whale/baby_laugh");
  EXPECT_GT(Shot("find_both_out"), 20);

  // 3.5 s after the second whale the found film plays.
  ASSERT_TRUE(RunUntilStep("Whale_Found", 30 * 4));
  Frames(60);
  EXPECT_GT(Shot("found"), 20);
  EXPECT_TRUE(RunUntilScene(nautilo::content::kWhaleSongSceneName, 30 * 8));
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

TEST_F(WhaleScenes, SongSceneDragsTheMotherPopsBubblesAndItsPopupPlaysAgainOrGoesOn) {
  Load(nautilo::content::kWhaleSongSceneName);
  auto* song = Step<Whale_Song>("Whale_Song");
  ASSERT_NE(song, nullptr);
  EXPECT_TRUE(song->isTutorial);
  Frames(45);  // the hand shows how
  EXPECT_GT(Shot("song_tutorial"), 20);

  // A real drag on the mother: the run starts, she follows the finger, the
  // baby comes after her.
  eng::GameObject* mom = Find("MomWhale");
  eng::GameObject* baby = Find("BabyWhale");
  const eng::Vec2 from = mom->transform().position().xy();
  const eng::Vec2 babyFrom = baby->transform().position().xy();
  app().DragWorld(from, from + eng::Vec2{2.0f, 2.0f}, 20);
  EXPECT_FALSE(song->isTutorial);
  EXPECT_NEAR(mom->transform().position().x, from.x + 2.0f, 0.1f);
  EXPECT_GT(baby->transform().position().y, babyFrom.y + 0.5f);

  // Over to the right, where the bubbles come in, and up and down through
  // them for a few seconds.
  eng::Vec2 at = mom->transform().position().xy();
  app().DragWorld(at, {4.0f, 0.0f}, 10);
  at = mom->transform().position().xy();
  app().PressWorld(at);
  for (int i = 0; i < 150; ++i) {
    at.y = 2.5f * std::sin(static_cast<float>(i) / 12.0f);
    app().MoveWorld(at);
    Frames(1);
  }
  app().ReleaseWorld(at);
  Frames(1);
  EXPECT_GT(song->currentPopBubbleCount, 0) << "a few seconds among the bubbles pop some";
  EXPECT_GT(Shot("song"), 30);

  // The end of the run: the popup with the score.
  song->gameTimer->CurTime = 0.5f;
  Frames(15 + 31 + 20);
  auto popups = eng::FindObjectsOfType<nautilo::Popup_Score>();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_GT(Shot("score_popup"), 20);

  // "Again": a new run with one "ocean" repetition.
  TapOn(*popups.front()->buttons.at(1));
  Frames(40);
  EXPECT_TRUE(song->gameTimer->IsRunning);
  EXPECT_TRUE(song->IsLoopSoundRunning());
  EXPECT_EQ(song->currentPopBubbleCount, 0);

  // Its end again, and "go on": the goodbye film.
  song->gameTimer->CurTime = 0.5f;
  Frames(15 + 31 + 20);
  popups = eng::FindObjectsOfType<nautilo::Popup_Score>();
  ASSERT_EQ(popups.size(), 1u);
  TapOn(*popups.front()->buttons.at(0));
  ASSERT_TRUE(RunUntilStep("Whale_Goodbye", 30 * 2));
  EXPECT_FALSE(song->IsLoopSoundRunning());
  Frames(75);
  EXPECT_GT(Shot("goodbye"), 20);
  EXPECT_TRUE(RunUntilScene(FirstSceneOf(nautilo::EGameType::Nautilo_Shark), 30 * 6)) << "the next chapter";
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

}  // namespace
