// The crab's tongs game: the 4-second guard and the tutorial, lane changes
// and what blocks them, cutting trash against being hit by an obstacle, the
// generation periods after 5 and 10 cuts, the speed-ups after 7 and 12, the
// gauge, the ending's timeline, and which item comes first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "chapter_fixture.h"
#include "eng/anim/vector_clip.h"
#include "eng/core/random.h"
#include "eng/scene/templates.h"
#include "eng/scene/world.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/slider.h"
#include "game/chapters/crab/crab_tongs.h"
#include "game/chapters/crab/trash_obstacle.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"
#include "game/input/user_input.h"
#include "game/presentation/background_mover.h"
#include "game/presentation/ready_and_go_ani.h"
#include "game/presentation/smooth_slider.h"
#include "game/presentation/swf_simple_animator.h"

namespace chapter_test {
namespace {

using nautilo::Crab_Tongs;
using nautilo::CRAB_TONS_STATE;
using nautilo::InteractableObject;
using nautilo::InteractableObjectController;
using nautilo::TrashObstacle;

// These paths are the keys under which the constructor registers its templates; the destructor
// unregisters the same five, so a key added here needs both ends.
constexpr const char* kRock = "Test/CrabRock";
constexpr const char* kCan = "Test/CrabCan";
constexpr const char* kTile = "Test/CrabTile";
constexpr const char* kRockCut = "Test/CrabRockCut";
constexpr const char* kCanCut = "Test/CrabCanCut";
constexpr float kLaneDown = Crab_Tongs::CRAB_DOWN_Y;

// Registers a one-unit item that carries its kind and index. The index names the item's place in
// CuttedTrashList: the rock is 0 and the can is 1, so the looks must be pushed there in that
// order.
void RegisterItem(const char* path, bool obstacle, int index) {
  eng::Templates::Register(path, [obstacle, index](eng::GameObject& root) {
    root.AddComponent<eng::BoxCollider2D>(eng::Vec2{1, 1});
    root.AddComponent<InteractableObject>();
    auto* mark = root.AddComponent<TrashObstacle>();
    mark->bObstacle = obstacle;
    mark->iIndex = index;
  });
}

// Builds the whole game by hand and wires each reference the play needs. The two UserInput
// references stay empty, because most tests call OnCrabPressed and ReleaseAt directly.
class CrabTongsTest : public ChapterTest {
protected:
  CrabTongsTest() {
    // A fixed seed makes the random item choice and timing repeat from run to run.
    eng::Random::Current().Seed(7);
    RegisterItem(kRock, true, 0);
    RegisterItem(kCan, false, 1);
    // Layer() instantiates this empty tile, so it has to be registered before the first Layer()
    // call below.
    eng::Templates::Register(kTile, [](eng::GameObject&) {});

    // The step is created inactive so that its fields can be filled before it runs; the tests
    // start it with Activate().
    eng::GameObject* step = Inactive("Crab_Tongs");
    game = step->AddComponent<Crab_Tongs>();
    eng::GameObject* crab = eng::GameObject::Create("Crab");
    crab->transform().set_position({0, kLaneDown, 0});
    game->CrabObj = crab;
    game->CrabCollider = crab->AddComponent<eng::BoxCollider2D>(eng::Vec2{1, 1});
    game->CrabSwfAnim = crab->AddComponent<nautilo::SwfSimpleAnimator>();
    game->swfClipCrab = crab->AddComponent<eng::VectorClip>();
    game->TutorialObj = eng::GameObject::Create("Tutorial");

    controller = eng::GameObject::Create("Items")->AddComponent<InteractableObjectController>();
    controller->lifeTime = 0;
    // Records the kind of each item at creation, including those the tests make through
    // ItemAtCrab. TheFirstItem test reads the list in creation order.
    controller->onObjCreated.Add([this](InteractableObject& o) {
      created.push_back({eng::Time::time(), o.GetComponent<TrashObstacle>()->IsObstacle()});
    });
    game->InteractableObjectControllerComp = controller;
    // The order matters: the rock stands first, and one test expects the first generated item to
    // be the first entry here.
    game->TrashList = {eng::Templates::Prototype(kRock)->GetComponent<InteractableObject>(),
                       eng::Templates::Prototype(kCan)->GetComponent<InteractableObject>()};
    game->ObstacleGenerateSpotTransform = &eng::GameObject::Create("ItemSpot")->transform();
    game->CuttedObstacleGenerateSpotTransform = &eng::GameObject::Create("CutSpot")->transform();
    // Pushes the looks in index order, rock then can, to match the indices given to RegisterItem.
    for (const char* look : {kRockCut, kCanCut}) {
      eng::Templates::Register(look, [](eng::GameObject&) {});
      game->CuttedTrashList.push_back(eng::Templates::Prototype(look));
    }
    // The three layers get different speeds, so a scaling applied to the wrong layer shows up. The
    // tests compare with speeds captured during the play, not with these numbers.
    game->BgMoverCloud = Layer("Cloud", 1);
    game->BgMoverSand = Layer("Sand", 4);
    game->BgMoverWave = Layer("Wave", 2);

    auto* gauge = eng::GameObject::Create("Gauge", nullptr, std::make_unique<eng::RectTransform>());
    // With a maximum of 1, each cut is worth 0.05, and the twentieth fills the gauge: 20 * 0.05 =
    // 1.
    gauge->AddComponent<eng::Slider>()->set_maxValue(1);
    game->GaugeUISmoothSlider = gauge->AddComponent<nautilo::SmoothSlider>();

    eng::GameObject* readyGo = Inactive("StartAndGo");
    // The press on the crab only activates this object; the play itself begins when its end
    // callback calls GameStart. Without this link bGameRun would stay false after the opening.
    readyGo->AddComponent<nautilo::ReadyAndGoAni>()->EndCallback.Add([this] { game->GameStart(); });
    game->StartAndGoObj = readyGo;

    // The conditional expression on the left of the assignment below picks which member receives
    // the object, so one loop body serves both companions.
    for (const char* who : {"Tamlo", "Nubo"}) {
      eng::GameObject* go = eng::GameObject::Create(who);
      go->AddComponent<nautilo::SwfSimpleAnimator>();
      (std::string(who) == "Tamlo" ? game->TamloObj : game->NuboObj) = go;
    }
    // The ending's companions start off to the right, at x 14 and 16, and should come to rest at
    // -3 and 3, the values the ending test checks.
    game->TamloEndGenTransform = &Inactive("TamloEnd", {14, -1, 0})->transform();
    game->NuboEndGenTransform = &Inactive("NuboEnd", {16, -1, 0})->transform();
    game->TamloFinishTransform = &Inactive("TamloFinish", {-3, -1, 0})->transform();
    game->NuboFinishTransform = &Inactive("NuboFinish", {3, -1, 0})->transform();
    game->CrabFinishTransform = &Inactive("CrabFinish", {0, -1, 0})->transform();
    game->complete = [this] { ++completions; };
  }
  // The creation callback writes into the member vector created, which C++ destroys before the
  // base fixture's destructor runs. Destroying the controller here ends its callbacks while that
  // vector still exists.
  ~CrabTongsTest() override {
    eng::World::Current().DestroyNow(&controller->gameObject());
    for (const char* p : {kRock, kCan, kTile, kRockCut, kCanCut}) eng::Templates::Unregister(p);
  }

  // Builds one background layer. The mover's object stays inactive until its speed and tile are
  // set, so the component does not start with empty fields.
  nautilo::BackGroundMover* Layer(const std::string& name, float speed) {
    eng::GameObject* strip = eng::GameObject::Create(name + "Strip");
    eng::GameObject* tile = eng::Instantiate(eng::Templates::Prototype(kTile), &strip->transform());
    eng::GameObject* go = Inactive(name);
    auto* mover = go->AddComponent<nautilo::BackGroundMover>();
    mover->moveOnAwake = false;
    mover->maxMovementSpeed = speed;
    mover->duplicateTargetObject = tile;
    go->SetActive(true);
    return mover;
  }
  // Returns the maximum speeds in the fixed order cloud, sand, wave; callers compare two results
  // index by index. The current speed is a separate field and is checked on its own.
  std::vector<float> Speeds() const {
    return {game->BgMoverCloud->maxMovementSpeed, game->BgMoverSand->maxMovementSpeed,
            game->BgMoverWave->maxMovementSpeed};
  }
  // Into the play: the guard, a press on the crab, the 3-second opening.
  void IntoPlay() {
    game->Activate();
    Seconds(4.1f);
    game->OnCrabPressed({});
    Seconds(3.2f);
    // A failed ASSERT returns from this helper only; the calling test goes on, with the generator
    // not stopped.
    ASSERT_TRUE(game->bGameRun);
    controller->Stop();  // these tests bring their own items
  }
  // Creates the item through the controller, so it joins the active items like a generated one,
  // even while generation is stopped. It is placed straight on the crab, and the meeting is
  // handled when the caller runs the next frame.
  InteractableObject* ItemAtCrab(const char* path) {
    InteractableObject* o =
        controller->CreateNewObject(eng::Templates::Prototype(path)->GetComponent<InteractableObject>());
    o->transform().set_position(game->CrabObj->transform().position());
    return o;
  }
  void Cut() {
    ItemAtCrab(kCan);
    Frames(1);
  }
  float CrabY() const { return game->CrabObj->transform().position().y; }
  // Seconds until the crab's lane change ends.
  float LaneChangeTime(float releaseY) {
    // Times a change by counting frames, so the result is exact only to a frame and callers allow
    // two. A refused release returns 0, and the limit of 100 frames keeps a change that never ends
    // from hanging the test; both then miss the expected time.
    game->ReleaseAt(releaseY);
    EXPECT_TRUE(game->bMove);
    int frames = 0;
    while (game->bMove && frames < 100) {
      Frames(1);
      ++frames;
    }
    return frames * kFrame;
  }

  Crab_Tongs* game = nullptr;
  InteractableObjectController* controller = nullptr;
  struct Made {
    float at;
    bool obstacle;
  };
  std::vector<Made> created;
  int completions = 0;
};

TEST_F(CrabTongsTest, PressesOnTheCrabCountOnlyAfterFourSecondsThenReadyAndGoStartsThePlay) {
  game->Activate();
  EXPECT_EQ(game->eCrabState, CRAB_TONS_STATE::TUTORIAL);
  EXPECT_TRUE(game->TutorialObj->activeSelf());
  EXPECT_FALSE(game->GaugeUISmoothSlider->gameObject().activeSelf());
  // The two presses fall on either side of the 4-second guard, at 3.9 s and 4.1 s; the checks at
  // 2.9 s and 3.1 s bracket the opening in the same way.
  Seconds(3.9f);
  game->OnCrabPressed({});
  EXPECT_EQ(game->eCrabState, CRAB_TONS_STATE::TUTORIAL) << "inside the guard";
  Seconds(0.2f);
  game->OnCrabPressed({});
  EXPECT_EQ(game->eCrabState, CRAB_TONS_STATE::GAME);
  EXPECT_FALSE(game->TutorialObj->activeSelf());
  EXPECT_TRUE(game->StartAndGoObj->activeSelf());
  Seconds(2.9f);
  EXPECT_FALSE(game->bGameRun) << "ready and go takes 3 s";
  Seconds(0.2f);
  EXPECT_TRUE(game->bGameRun);
  EXPECT_TRUE(game->GaugeUISmoothSlider->gameObject().activeSelf());
  EXPECT_TRUE(controller->IsPlaying());
  EXPECT_GT(game->BgMoverSand->currentMovementSpeed, 0);
}

TEST_F(CrabTongsTest, RealTapsPressTheCrabAndSteerItByTheirRelease) {
  // Both inputs are added before Activate, so the step finds them when it starts. The play field
  // covers far more than the crab, which lets a release beside the crab still steer it.
  game->UserCrabInputComp = game->CrabObj->AddComponent<nautilo::UserInput>();
  game->UserScreenInputComp = Box("PlayField", {0, 0, 0}, {30, 10})->AddComponent<nautilo::UserInput>();
  game->Activate();
  Seconds(4.1f);
  Play("frame 1 tap world 0 -1.82\n");
  EXPECT_EQ(game->eCrabState, CRAB_TONS_STATE::GAME);
  Seconds(3.2f);
  ASSERT_TRUE(game->bGameRun);
  // Stopping the generator keeps a random rock from reaching the crab and blocking the lane change
  // under test.
  controller->Stop();
  Play("frame 1 tap world 4 2\n", 25);
  EXPECT_NEAR(CrabY(), Crab_Tongs::CRAB_UP_Y, 1e-3f);
}

TEST_F(CrabTongsTest, LaneChangesByTheLineAndWhatBlocksThem) {
  IntoPlay();
  // A release exactly on the line counts as the lower lane. Since the crab is there already, no
  // change starts; 0 and 2 lie above the line and -3 below it.
  game->ReleaseAt(Crab_Tongs::FUSER_INPUT_LINE);
  EXPECT_FALSE(game->bMove) << "the line is down, and the crab is down already";
  EXPECT_NEAR(LaneChangeTime(0), 0.6f, 2 * kFrame);
  EXPECT_NEAR(CrabY(), Crab_Tongs::CRAB_UP_Y, 1e-3f);
  // The release at 2 comes three frames into the way down. It is dropped, not queued: after 30
  // more frames the crab is still in the lower lane.
  game->ReleaseAt(-3);
  Frames(3);
  game->ReleaseAt(2);  // during the change
  Frames(30);
  EXPECT_NEAR(CrabY(), kLaneDown, 1e-3f);
  EXPECT_FALSE(game->bCrapUpState);

  ItemAtCrab(kRock);
  Frames(1);
  game->ReleaseAt(2);
  EXPECT_FALSE(game->bMove) << "blocked during a hit";
}

TEST_F(CrabTongsTest, ACutFillsTheGaugeAndBlocksLaneChangesForItsLength) {
  IntoPlay();
  Cut();
  EXPECT_EQ(game->curSlicedTrash, 1);
  EXPECT_TRUE(game->bIsCutting);
  EXPECT_EQ(game->CuttedObstacleGenerateSpotTransform->childCount(), 1) << "the cut look";
  Seconds(0.4f);
  EXPECT_NEAR(game->GaugeUISmoothSlider->Value(), 0.05f, 1e-3f);
  // Traced from the first cut: the second comes at about 0.4 s, the crab is still blocked at about
  // 1.0 s and free at about 1.2 s. If the second cut did not restart the time, the crab would be
  // free before 1.0 s.
  Cut();  // a second cut within the first extends it
  Seconds(0.6f);
  game->ReleaseAt(2);
  EXPECT_FALSE(game->bMove) << "0.6 s after the second cut";
  Seconds(0.2f);
  EXPECT_FALSE(game->bIsCutting);
  EXPECT_EQ(game->CuttedObstacleGenerateSpotTransform->childCount(), 0);
  game->ReleaseAt(2);
  EXPECT_TRUE(game->bMove);
}

TEST_F(CrabTongsTest, AHitSlowsEverythingForAMomentBlinksAndIsHandledOnce) {
  IntoPlay();
  // Starts a cut first, so that the rock arrives in the middle of it and the test can see the hit
  // break it off.
  Cut();
  const std::vector<float> before = Speeds();
  InteractableObject* rock = ItemAtCrab(kRock);
  Frames(1);
  EXPECT_TRUE(game->bDefeat);
  EXPECT_FALSE(game->bIsCutting && game->fCutEndTime > 0) << "a hit ends the cut";
  EXPECT_EQ(game->CuttedObstacleGenerateSpotTransform->childCount(), 0);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(Speeds()[i], before[i] * Crab_Tongs::FBG_SLOW_RATE, 1e-4f);
  // The current speed must drop in the same frame too; lowering the maximum alone would not prove
  // that the layer slows at once.
  EXPECT_NEAR(game->BgMoverSand->currentMovementSpeed, before[1] * Crab_Tongs::FBG_SLOW_RATE, 1e-4f);
  // The crab's alpha is sampled at 0, 0.35, 0.75 and 1.25 s after the hit and reads 0, 1, 0, 1.
  // The speeds are back by 0.75 s, while the crab is still blinking and bDefeat ends later.
  EXPECT_EQ(game->swfClipCrab->alpha(), 0);
  Seconds(0.35f);
  EXPECT_EQ(game->swfClipCrab->alpha(), 1);
  Seconds(0.4f);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(Speeds()[i], before[i], 1e-4f) << "0.7 s later";
  EXPECT_EQ(game->swfClipCrab->alpha(), 0);
  Seconds(0.5f);
  EXPECT_FALSE(game->bDefeat);
  EXPECT_EQ(game->swfClipCrab->alpha(), 1);
  // Still on the rock: not hit again, and no lane change while on it.
  Seconds(1.5f);
  EXPECT_FALSE(game->bDefeat);
  EXPECT_FALSE(rock->IsDie());
  EXPECT_FALSE(game->bCanUserTouch);
}

TEST_F(CrabTongsTest, GenerationSlowsDownAfterFiveAndTenCutsAndSpeedsUpAfterSevenAndTwelve) {
  IntoPlay();
  const std::vector<float> start = Speeds();
  for (int cut = 1; cut <= 12; ++cut) {
    Cut();
    // Each of these cuts pauses the generator for 2.5 s and sets a shorter period. The deviation
    // is a sixth of it: 1.5 / 6 = 0.25 and 1.0 / 6.
    if (cut == 5 || cut == 10) {
      EXPECT_FALSE(controller->IsPlaying()) << cut;
      EXPECT_FLOAT_EQ(controller->genTime, cut == 5 ? 1.5f : 1.0f);
      EXPECT_NEAR(controller->deviation, cut == 5 ? 0.25f : 1.0f / 6, 1e-5f);
      Seconds(2.4f);
      EXPECT_FALSE(controller->IsPlaying());
      Seconds(0.2f);
      EXPECT_TRUE(controller->IsPlaying()) << "2.5 s after cut " << cut;
      // Generation has just resumed; it is stopped again so that only Cut() brings items to the
      // crab.
      controller->Stop();
    }
    if (cut == 12) {
      // A hit at the speed-up: the slow-down undoes to the sped-up speed.
      ItemAtCrab(kRock);
      Frames(1);
      Seconds(1.3f);
    }
    // Outlasts the cut, so the lane changes below are not refused.
    Seconds(0.8f);
    // Cut 6 proves the speeds are still the starting ones, and cut 7 that they rise by 1.2 exactly
    // then.
    for (size_t i = 0; i < 3 && (cut == 6 || cut == 7); ++i)
      EXPECT_NEAR(Speeds()[i], start[i] * (cut == 7 ? 1.2f : 1.0f), 1e-4f) << "after cut " << cut;
    if (cut == 7) {
      // The upward change shortens by the same factor: 0.6 / 1.2 = 0.5 s.
      EXPECT_NEAR(LaneChangeTime(0), 0.5f, 2 * kFrame) << "upward, sped up";
      EXPECT_NEAR(LaneChangeTime(-3), 0.6f, 2 * kFrame) << "downward, not";
    }
  }
  // Two speed-ups multiply: 1.2 * 1.2 = 1.44. The hit after the twelfth cut must leave no trace in
  // this value.
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(Speeds()[i], start[i] * 1.44f, 1e-4f);
}

TEST_F(CrabTongsTest, TheTwentiethCutFillsTheGaugeAndTheEndingCompletesSixteenSecondsLater) {
  IntoPlay();
  for (int cut = 1; cut <= 19; ++cut) {
    Cut();
    Seconds(0.8f);
    // The generator restarts by itself 2.5 s after some cuts, which falls inside later rounds of
    // this loop, so it is stopped again whenever it is found running.
    if (controller->IsPlaying()) controller->Stop();
  }
  // Longer than the 2.5 s pause, so a restart still pending happens now and can be stopped before
  // the last cut.
  Seconds(2.6f);
  controller->Stop();
  Cut();
  EXPECT_FALSE(game->bGameRun);
  ItemAtCrab(kCan);
  Frames(1);
  EXPECT_EQ(game->curSlicedTrash, 20) << "nothing is met after the twentieth";
  // The ending waits for the last cut to finish: still GAME at about 0.6 s, FISHIAH by 0.8 s, with
  // the cut look gone.
  Seconds(0.6f);
  EXPECT_NEAR(game->GaugeUISmoothSlider->Value(), 1.0f, 1e-3f);
  EXPECT_EQ(game->eCrabState, CRAB_TONS_STATE::GAME);
  Seconds(0.2f);
  EXPECT_EQ(game->eCrabState, CRAB_TONS_STATE::FISHIAH);
  EXPECT_EQ(game->CuttedObstacleGenerateSpotTransform->childCount(), 0);
  // The speed-ups had raised the sand's speed; the ending puts it back to its constant. The
  // companion becomes a child of the sand layer, so it moves along with it.
  EXPECT_FLOAT_EQ(game->BgMoverSand->maxMovementSpeed, Crab_Tongs::FBG_SAND_VELOCITY);
  EXPECT_EQ(game->TamloObj->transform().parent(), &game->BgMoverSand->transform());
  Seconds(0.5f);
  EXPECT_TRUE(controller->activeObjects.empty()) << "faded out";
  Seconds(1.6f);
  EXPECT_EQ(game->BgMoverSand->currentMovementSpeed, 0) << "stopped when the crab arrives";
  Seconds(13.5f);  // 15.7 s into the ending
  EXPECT_NEAR(game->TamloObj->transform().position().x, -3, 1e-3f);
  EXPECT_NEAR(game->NuboObj->transform().position().x, 3, 1e-3f);
  EXPECT_EQ(completions, 0);
  // Completion is bracketed between about 15.7 s and 16.2 s into the ending.
  Seconds(0.5f);
  EXPECT_EQ(completions, 1);
}

TEST_F(CrabTongsTest, TheFirstItemIsTheFirstOfTheListAndLaterOnesAreRandom) {
  // With a single seed the rock could come first by luck; several seeds make it likely that a
  // random first item would be noticed.
  for (uint32_t seed : {1u, 2u, 3u}) {
    eng::Random::Current().Seed(seed);
    created.clear();
    // Resets the game so that the next item counts as the first again. The generator is then
    // played directly, with no tutorial or opening.
    game->InitCrabTons();
    controller->Play();
    Seconds(30);
    controller->Stop();
    ASSERT_GE(created.size(), 5u);
    EXPECT_TRUE(created.front().obstacle) << "the rock is first in the list";
    bool sawTrash = false;
    for (const Made& m : created) sawTrash |= !m.obstacle;
    EXPECT_TRUE(sawTrash);
    // The extra frame lets the destroyed items go before the next seed starts.
    controller->DestroyAllObjects();
    Frames(1);
  }
}

// A trash item whose cut look is missing would cut into nothing: the scene
// refuses to start with it, as with any reference left unwired.
TEST_F(CrabTongsTest, ATrashItemWithoutItsCutLookIsAMissingBinding) {
  // The names of unset references are gathered in a list, so a count of 0 means wired and 1 means
  // reported once.
  std::vector<std::string> missing;
  game->CollectMissingBindings(missing);
  EXPECT_EQ(std::count(missing.begin(), missing.end(), "TrashList"), 0);
  EXPECT_EQ(std::count(missing.begin(), missing.end(), "StartAndGoObj"), 0);
  EXPECT_EQ(std::count(missing.begin(), missing.end(), "UserCrabInputComp"), 1) << "the fixture taps by calls";
  EXPECT_EQ(std::count(missing.begin(), missing.end(), "walk"), 1) << "its crab has no clips";

  // The can then has no look at its index. The problem is reported under TrashList, the list
  // holding the item, not under CuttedTrashList.
  game->CuttedTrashList.pop_back();  // the can's (index 1)
  missing.clear();
  game->CollectMissingBindings(missing);
  EXPECT_EQ(std::count(missing.begin(), missing.end(), "TrashList"), 1);
}

}  // namespace
}  // namespace chapter_test
