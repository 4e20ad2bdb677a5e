// TeethGame: germs and their health, the hammer at every tap, completion
// when the last germ goes (never before, never from germs expiring).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/anim/skeleton_animation.h"
#include "eng/data/json.h"
#include "eng/scene/templates.h"
#include "eng/scene/transform.h"
#include "eng/scene/world.h"
#include "game/chapters/minigames/teeth_game.h"
#include "game/chapters/shark/shark_teeth.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"
#include "whale_fixture.h"

namespace whale_test {
namespace {

using nautilo::InteractableObject;
using nautilo::TeethGame;

// Builds a small tooth-cleaning game by hand and plays it with simulated taps. TeethGameTest
// registers two germ templates, wires a TeethGame to them and counts its callbacks in completes
// and swings; Germs() reads the live germs back and Spread() lays them out at known points, so
// that a tap hits a chosen one. SharkTeethTest hangs the same game under a Shark_Teeth host and
// counts sounds and the host's own completion instead. Templates have to be registered before the
// game takes their prototypes.
constexpr const char* kGerms[2] = {"Test/GermA", "Test/GermB"};
// The swing: 0.3 s.
constexpr const char* kHammer = R"({"bones": [{"name": "root"}, {"name": "head", "parent": "root", "y": 1}],
  "slots": [{"bone": "head"}],
  "animations": {"2": {"duration": 0.3, "bones": {"head": {"rotate": [{"t": 0, "v": 40}, {"t": 0.3, "v": 0}]}}}}})";

class TeethGameTest : public WhaleTest {
protected:
  // The root is switched off first and on again last, so that whatever runs on activation finds
  // the templates, range, hammer and callbacks already in place.
  TeethGameTest() {
    for (const char* path : kGerms)
      eng::Templates::Register(path, [](eng::GameObject& root) {
        // 0.8 wide against the 1.5 step of Spread(), so neighbouring germs leave a gap and a tap
        // reaches one of them.
        root.AddComponent<eng::CircleCollider2D>(0.4f);
        root.AddComponent<InteractableObject>();
        eng::GameObject::Create("look", &root.transform())->AddComponent<eng::SkeletonAnimation>();
      });
    eng::GameObject* root = eng::GameObject::Create("Teeth");
    root->SetActive(false);
    root->AddComponent<nautilo::InteractableObjectController>();
    game = root->AddComponent<TeethGame>();
    for (const char* path : kGerms)
      game->germTemplates.emplace_back(eng::Templates::Prototype(path)->GetComponent<InteractableObject>());
    eng::GameObject* area = eng::GameObject::Create("Tooth", &root->transform());
    game->germMoveRange = area->AddComponent<eng::BoxCollider2D>(eng::Vec2{12, 6});
    area->AddComponent<nautilo::UserInput>();
    eng::GameObject* pivot = eng::GameObject::Create("HammerPivot", &root->transform());
    eng::GameObject* hammer = eng::GameObject::Create("Hammer", &pivot->transform());
    game->hammer = hammer->AddComponent<eng::SkeletonAnimation>();
    game->hammer->set_skeleton(eng::ParseSkeleton(eng::json::ParseOrThrow(kHammer, "hammer"), "hammer"));
    hammer->SetActive(false);
    game->onComplete = [this] { ++completes; };
    game->onHammerAction = [this] { ++swings; };
    root->SetActive(true);
    Frames(1);
  }
  ~TeethGameTest() override {
    // The game goes before the templates, because its germTemplates still refer to components of
    // their prototypes.
    eng::World::Current().DestroyNow(&game->gameObject());
    for (const char* path : kGerms) eng::Templates::Unregister(path);
  }

  std::vector<InteractableObject*> Germs() const {
    std::vector<InteractableObject*> live;
    // Empty handles are skipped, and the result is a copy, so a caller can tap germs away without
    // upsetting its own loop.
    for (const auto& h : game->InteractableController()->activeObjects)
      if (InteractableObject* g = h.get()) live.push_back(g);
    return live;
  }
  // Germs in a grid 1.5 apart, one under each finger.
  std::vector<eng::Vec2> Spread() {
    std::vector<eng::Vec2> at;
    int i = 0;
    for (InteractableObject* g : Germs()) {
      // Eight columns, then a second row: i = 0 gives (-5.25, -1), i = 7 gives (5.25, -1), i = 8
      // gives (-5.25, 1) and the fifteenth germ, i = 14, gives (3.75, 1). A seventeenth would land
      // on the ninth.
      const eng::Vec2 p{-5.25f + 1.5f * static_cast<float>(i % 8), i < 8 ? -1.0f : 1.0f};
      g->transform().set_position(eng::Vec3(p, 0));
      at.push_back(p);
      ++i;
    }
    Frames(1);
    return at;
  }

  TeethGame* game = nullptr;
  int completes = 0;
  int swings = 0;
};

TEST_F(TeethGameTest, FifteenGermsOfTwoHealthGoAfterExactlyThirtyTouches) {
  const std::vector<InteractableObject*> germs = Germs();
  ASSERT_EQ(germs.size(), 15u);
  const eng::Bounds area = game->germMoveRange->bounds();
  for (InteractableObject* g : germs) {
    EXPECT_EQ(g->health(), 2);
    const eng::Vec3 p = g->transform().position();
    EXPECT_TRUE(p.x >= area.min().x && p.x <= area.max().x && p.y >= area.min().y && p.y <= area.max().y);
  }
  const std::vector<eng::Vec2> at = Spread();
  for (eng::Vec2 p : at) app().TapWorld(p);
  for (InteractableObject* g : Germs()) {
    EXPECT_EQ(g->health(), 1);
    EXPECT_FLOAT_EQ(g->GetComponentInChildren<eng::SkeletonAnimation>()->alpha(), 0.5f) << "it fades with its health";
  }
  // i + 1 < size stops one short of the end: 15 taps before and 14 here make 29, and the germ at
  // at.back() is left with one point of health.
  for (size_t i = 0; i + 1 < at.size(); ++i) app().TapWorld(at[i]);
  EXPECT_EQ(Germs().size(), 1u);
  EXPECT_EQ(completes, 0) << "29 touches leave one germ";
  app().TapWorld(at.back());
  EXPECT_TRUE(Germs().empty());
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(swings, 30);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

TEST_F(TeethGameTest, EveryTapSwingsTheHammerAtTheFingerAndANewTapRestartsTheSwing) {
  Spread();
  EXPECT_FALSE(game->hammer->gameObject().activeSelf()) << "hidden between swings";
  app().TapWorld({3, 2.5f});  // no germ there
  EXPECT_EQ(swings, 1);
  eng::SkeletonAnimation& hammer = *game->hammer;
  EXPECT_TRUE(hammer.gameObject().activeSelf());
  EXPECT_EQ(hammer.animationName(), "2");
  EXPECT_NEAR(hammer.transform().parent()->position().x, 3, 0.05f);
  EXPECT_NEAR(hammer.transform().parent()->position().y, 2.5f, 0.05f);
  app().TapWorld({-3, 2.5f});
  EXPECT_EQ(swings, 2);
  EXPECT_NEAR(hammer.transform().parent()->position().x, -3, 0.05f);
  EXPECT_LT(hammer.trackTime(), 0.1f) << "the swing starts over";
  // Ten frames are 0.33 s, just over the 0.3 s swing counted from the second tap.
  Frames(10);
  EXPECT_FALSE(hammer.gameObject().activeSelf()) << "put away when the swing ends";
  EXPECT_EQ(Germs().size(), 15u);
  EXPECT_EQ(completes, 0);
}

// The spawner's lifetime defaults to 10 s: germs expired untouched and the
// game completed on its own.
TEST_F(TeethGameTest, UntouchedGermsStayAndTheGameNeverCompletesOnItsOwn) {
  // 15 s at 30 frames a second, half as long again as the 10 s default.
  Frames(30 * 15);
  EXPECT_EQ(Germs().size(), 15u);
  EXPECT_EQ(completes, 0);
}

class SharkTeethTest : public TeethGameTest {
protected:
  SharkTeethTest() {
    AddAudio({"narr_shark_teeth", "hammer", "germ_squash", "germ_pop", "narr_shark_teeth_clean"});
    eng::GameObject* root = eng::GameObject::Create("Shark_Teeth");
    root->SetActive(false);
    host = root->AddComponent<nautilo::Shark_Teeth>();
    // The base constructor has already run the game for a frame on its own; it moves under the
    // still inactive host, which is then wired and started by Activate().
    game->transform().SetParent(&root->transform());
    host->teethGame = game;
    host->complete = [this] { ++hostCompletes; };
    host->Activate();
    Frames(1);
  }
  nautilo::Shark_Teeth* host = nullptr;
  int hostCompletes = 0;
};

TEST_F(SharkTeethTest, TheSharksStepAnswersEveryTouchAndCompletesOnceAfterTheLastGerm) {
  EXPECT_EQ(played["narr_shark_teeth"], 1);
  const std::vector<eng::Vec2> at = Spread();
  app().TapWorld({3, 2.5f});
  EXPECT_EQ(played["hammer"], 1);
  EXPECT_EQ(played["germ_squash"], 0);
  // The points taken by Spread() serve both rounds: the first leaves the 15 germs at one point of
  // health, the second finishes them. With the empty tap before, that is 31 hammer sounds but 30
  // squashes.
  for (int round = 0; round < 2; ++round)
    for (eng::Vec2 p : at) app().TapWorld(p);
  EXPECT_EQ(played["hammer"], 31);
  EXPECT_EQ(played["germ_squash"], 30);
  EXPECT_EQ(played["germ_pop"], 15);
  EXPECT_EQ(played["narr_shark_teeth_clean"], 1);
  EXPECT_EQ(hostCompletes, 0);
  // The cast drops a fraction of a frame, and the two extra frames carry the clock past the delay.
  Frames(static_cast<int>(nautilo::Shark_Teeth::COMPLETE_DELAY * 30) + 2);
  EXPECT_EQ(hostCompletes, 1);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

}  // namespace
}  // namespace whale_test
