// The crab's bubble game: when bubbles come (the first run 3 s after the
// step starts, one a second, five a second in a fever, none in the last
// 3 s, fever bubbles at the 40/20/10 s marks on their own spots), which claw
// a press uses, what counts (never a bubble already popping), the stars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chapter_fixture.h"
#include "content/templates/popups/popup_templates.h"
#include "eng/anim/keyframe_animation.h"
#include "eng/core/random.h"
#include "eng/render/sorting_group.h"
#include "eng/scene/templates.h"
#include "eng/scene/world.h"
#include "game/chapters/crab/crab_bubble.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"
#include "game/input/user_input.h"
#include "game/presentation/swf_simple_animator.h"
#include "game/presentation/timer.h"
#include "game/ui/popup_controller.h"
#include "game/ui/popup_score.h"

namespace chapter_test {
namespace {

using nautilo::Crab_Bubble;
using nautilo::CrabBubble;
using nautilo::InteractableObject;
using nautilo::InteractableObjectController;

// Runs Crab_Bubble with a real bubble controller, a plain bubble template and box colliders for
// the claws. Tests of timing let the controller spawn by itself and study the recorded spawns,
// while tests of presses go through StartRun, which stops the controller so that only bubbles from
// BubbleAt exist. The clock begins at Activate: the first run starts 3 s later, and the score
// popup follows about 64 s after activation. Popup templates are registered globally and outlive a
// test, so the tests that depend on them set them up or remove them first.
constexpr const char* kBubble = "Test/CrabBubble";
constexpr eng::Vec3 kFar{0, 30, 0};  // where spawned bubbles meet no claw

// Filled in at the moment of creation, because the time left cannot be read back later. The
// bubble's own state is looked up through the handle afterwards.
struct Spawn {
  float at;        // game time
  float timeLeft;  // of the run
  eng::Handle<CrabBubble> bubble;
};

class CrabBubbleTest : public ChapterTest {
protected:
  CrabBubbleTest() {
    // A fixed seed makes the random choices the same on every run.
    eng::Random::Current().Seed(20261225);
    eng::Templates::Register(kBubble, [](eng::GameObject& root) {
      root.AddComponent<eng::BoxCollider2D>(eng::Vec2{1, 1});
      root.AddComponent<InteractableObject>();
      root.AddComponent<CrabBubble>();
      root.AddComponent<eng::SortingGroup>();
      // The five looks start inactive with their animation disabled, so a test can tell which one
      // popped by counting the enabled ones.
      for (int i = 0; i < 5; ++i) {
        eng::GameObject* look = eng::GameObject::Create("look" + std::to_string(i), &root.transform());
        look->AddComponent<eng::KeyframeAnimation>()->set_enabled(false);
        look->SetActive(false);
      }
    });
    controller = eng::GameObject::Create("Bubbles")->AddComponent<InteractableObjectController>();
    controller->SetInteractableObject(eng::Templates::Prototype(kBubble)->GetComponent<InteractableObject>());
    // The fever mark test reads bubbles up to about 40 s after they were made, so they must not
    // expire in the meantime.
    controller->lifeTime = 0;
    // The callback reads game only when a bubble is made, so it may be added before game is set
    // below, as long as nothing spawns in between.
    controller->onObjCreated.Add([this](InteractableObject& o) {
      spawns.push_back({eng::Time::time(), game->TimeLeft(), o.GetComponent<CrabBubble>()});
    });

    eng::GameObject* crab = eng::GameObject::Create("Crab");
    crab->AddComponent<nautilo::SwfSimpleAnimator>();
    eng::GameObject* step = Inactive("Crab_Bubble");
    game = step->AddComponent<Crab_Bubble>();
    game->crab = crab->GetComponent<nautilo::SwfSimpleAnimator>();
    // The claws cover x from -1.7 to -0.7 and from 0.7 to 1.7. A bubble 1 wide at x = 1.2 lies in
    // the right one only.
    game->leftRange = Box("LeftRange", {-1.2f, 0, 0}, {1, 1})->GetComponent<eng::BoxCollider2D>();
    game->rightRange = Box("RightRange", {1.2f, 0, 0}, {1, 1})->GetComponent<eng::BoxCollider2D>();
    game->interactableController = controller;
    // Ten spots, because the fever uses index 9. Spot i lies at (3i, 30 + 3i), so spot 3 is at (9,
    // 39) and no two share a height.
    for (int i = 0; i < 10; ++i)
      game->BubbleGenerateSpots.push_back(
          &Inactive("Spot" + std::to_string(i), kFar + eng::Vec3{i * 3.0f, i * 3.0f, 0})->transform());
  }
  // The spawn callback captures this, so the controller goes before the fixture's members do.
  ~CrabBubbleTest() override {
    eng::World::Current().DestroyNow(&controller->gameObject());
    eng::Templates::Unregister(kBubble);
  }

  void Activate() {
    game->Activate();
    activatedAt = eng::Time::time();
  }
  // Activation and the 3 s wait: the first run is running.
  void StartRun() {
    Activate();
    Seconds(3.1f);
    // A failed ASSERT leaves only this helper, not the test that called it. The controller would
    // then keep spawning.
    ASSERT_TRUE(game->gameTimer->IsRunning);
    controller->Stop();  // these tests place their own bubbles
  }
  // Goes through the controller so that the bubble joins its live objects like a spawned one.
  CrabBubble* BubbleAt(eng::Vec3 at, bool fever = false) {
    InteractableObject* o = controller->CreateNewObject(controller->prefab.get());
    o->transform().set_position(at);
    auto* bubble = o->GetComponent<CrabBubble>();
    if (fever) bubble->SetFever();
    return bubble;
  }
  float Crab() const { return game->crab->transform().position().x; }

  InteractableObjectController* controller = nullptr;
  Crab_Bubble* game = nullptr;
  std::vector<Spawn> spawns;
  float activatedAt = 0;
};

TEST_F(CrabBubbleTest, BubblesComeEverySecondFromThreeSecondsInAndStopThreeSecondsBeforeTheEnd) {
  Activate();
  Seconds(2.9f);
  EXPECT_FALSE(game->gameTimer->IsRunning) << "the first run waits 3 s";
  EXPECT_TRUE(spawns.empty()) << "no bubbles before the first run";
  Seconds(0.2f);
  EXPECT_TRUE(game->gameTimer->IsRunning);
  Seconds(61);

  ASSERT_GE(spawns.size(), 50u);
  // The 3 s wait plus one full period of 1 s: a run does not open with a bubble.
  EXPECT_NEAR(spawns.front().at - activatedAt, 4.0f, 2 * kFrame) << "one period into the run";
  for (size_t i = 1; i < spawns.size(); ++i) EXPECT_NEAR(spawns[i].at - spawns[i - 1].at, 1.0f, 2 * kFrame);
  for (const Spawn& s : spawns) EXPECT_GE(s.timeLeft, Crab_Bubble::STOP_BUBBLE_LEFT_TIME) << "at " << s.at;
  // The other half of the stop rule: with 3 s as the limit, the last bubble must come with no more
  // than about 4.03 s left, so spawning does not end too early.
  EXPECT_LE(spawns.back().timeLeft, Crab_Bubble::STOP_BUBBLE_LEFT_TIME + 1.0f + kFrame);
}

TEST_F(CrabBubbleTest, ThreeFeverBubblesAtTheirMarksOnSpotsOneThreeAndNine) {
  Activate();
  Seconds(64);
  std::vector<Spawn> fevers;
  for (const Spawn& s : spawns)
    if (s.bubble->bFeverBubble) fevers.push_back(s);
  ASSERT_EQ(fevers.size(), 3u);
  const float marks[3] = {40, 20, 10};
  for (size_t i = 0; i < 3; ++i) {
    // Spawns are recorded in order of time, so fever i belongs to mark i. For the mark at 40 s the
    // bubble must come with between about 38.93 and 40 s left.
    EXPECT_LT(fevers[i].timeLeft, marks[i]);
    EXPECT_GT(fevers[i].timeLeft, marks[i] - 1.0f - 2 * kFrame) << "the first bubble after the mark";
    // The spots differ in y; the sway moves x only.
    bool onFeverSpot = false;
    // Exact equality works because the bubble keeps its spot's height unchanged. Any of the fever
    // spots is accepted for any mark.
    for (int spot : Crab_Bubble::FEVER_SPOTS)
      onFeverSpot |= fevers[i].bubble->transform().position().y ==
                     game->BubbleGenerateSpots[static_cast<size_t>(spot)]->position().y;
    EXPECT_TRUE(onFeverSpot) << "fever bubble " << i;
  }
}

TEST_F(CrabBubbleTest, AFeverBringsBubblesEveryFifthOfASecondForFiveSeconds) {
  Activate();
  Seconds(5.5f);  // the run is 2.5 s old, one bubble made
  game->FeverModeOn();
  const float feverAt = eng::Time::time();
  Seconds(8);
  // Skips the first second, where the period changes over, and keeps gaps that lie wholly inside
  // the fever. Four seconds at 0.2 s leave about 19 gaps, so 15 allows some slack.
  std::vector<float> inFever;
  for (size_t i = 1; i < spawns.size(); ++i)
    if (spawns[i - 1].at > feverAt + 1.0f && spawns[i].at < feverAt + 5.0f)
      inFever.push_back(spawns[i].at - spawns[i - 1].at);
  ASSERT_GE(inFever.size(), 15u);
  for (float gap : inFever) EXPECT_NEAR(gap, 0.2f, 2 * kFrame);
  // Three seconds are left after the fever, enough for the last two spawns to be ordinary ones.
  // The check on the earlier one makes sure that their gap is not measured inside the fever.
  const Spawn& last = spawns.back();
  const Spawn& before = spawns[spawns.size() - 2];
  EXPECT_GT(before.at, feverAt + 5.0f - kFrame);
  EXPECT_NEAR(last.at - before.at, 1.0f, 2 * kFrame) << "back to one a second";
}

TEST_F(CrabBubbleTest, APressUsesTheClawOfItsSideAndZeroIsLeft) {
  StartRun();
  CrabBubble* right = BubbleAt({1.2f, 0, 0});
  game->PressAt(-2);
  EXPECT_EQ(game->bubblePopCount, 0) << "the left claw does not reach it";
  Seconds(0.3f);
  EXPECT_NEAR(Crab(), -1.2f, 1e-3f);
  game->PressAt(0);
  EXPECT_EQ(game->bubblePopCount, 0) << "x = 0 is a left press";
  // Just past zero is already a right press, so together with the press before it this pins the
  // boundary.
  game->PressAt(0.01f);
  EXPECT_EQ(game->bubblePopCount, 1);
  EXPECT_TRUE(right->IsPopped());
  // A press puts the crab back at x = 0 before it moves to the claw's side, which it reaches
  // within 0.3 s.
  EXPECT_NEAR(Crab(), 0, 1e-3f) << "back in the middle at once";
  int poppedLooks = 0;
  // The argument true includes inactive children, so all five looks are counted.
  for (auto* pop : right->gameObject().GetComponentsInChildren<eng::KeyframeAnimation>(true))
    poppedLooks += pop->enabled() ? 1 : 0;
  EXPECT_EQ(poppedLooks, 1) << "the active look pops";
  Seconds(0.3f);
  EXPECT_NEAR(Crab(), 1.2f, 1e-3f);
  EXPECT_TRUE(controller->activeObjects.empty()) << "destroyed 0.2 s after the pop";
}

TEST_F(CrabBubbleTest, RealTapsOnThePlayFieldUseTheSideOfTheirWorldX) {
  eng::GameObject* field = Box("PlayField", {0, 0, 0}, {20, 10});
  game->input = field->AddComponent<nautilo::UserInput>();
  StartRun();
  BubbleAt({1.2f, 0, 0});
  // The tap lands 3 below the bubble and still pops it, since only the side matters. Ten frames
  // are a third of a second, enough for the crab to arrive.
  Play("frame 1 tap world 0.5 -3\n", 10);
  EXPECT_EQ(game->bubblePopCount, 1);
  EXPECT_NEAR(Crab(), 1.2f, 1e-3f);
  Play("frame 1 tap world 0 3\n", 10);
  EXPECT_NEAR(Crab(), -1.2f, 1e-3f) << "x = 0 is left";
}

// A popping bubble stays in the live list until it is destroyed; another pop
// in between used to make it count (and start its fever) once more.
TEST_F(CrabBubbleTest, ABubbleAlreadyPoppingNeverCountsAgain) {
  StartRun();
  for (bool fever : {false, true}) {
    SCOPED_TRACE(fever ? "fever bubble" : "ordinary bubble");
    const int before = game->bubblePopCount;
    BubbleAt({1.2f, 0, 0}, fever);
    BubbleAt({-1.2f, 0, 0});
    // No time passes between these presses, so the right bubble is still popping when the second
    // one comes. The left bubble then brings the count to two, and the last press on the right
    // adds nothing.
    game->PressAt(1);
    game->PressAt(1);
    EXPECT_EQ(game->bubblePopCount, before + 1) << "twice the same bubble";
    game->PressAt(-1);
    game->PressAt(1);
    EXPECT_EQ(game->bubblePopCount, before + 2);
    if (fever) {
      // Made while the first fever ran, a second one would still be running
      // after the first one's reset.
      Seconds(5.1f);
      EXPECT_FLOAT_EQ(controller->genTime, Crab_Bubble::DEFUALT_MODE_GEN_TIME);
    }
    Seconds(0.6f);
    EXPECT_TRUE(controller->activeObjects.empty());
  }
}

TEST_F(CrabBubbleTest, StarsByScore) {
  // Pairs on both sides of the limits show that 50 and 80 themselves earn the extra star, and that
  // a score of 0 still gets one.
  const std::vector<std::pair<int, int>> cases = {{0, 1}, {49, 1}, {50, 2}, {79, 2}, {80, 3}, {200, 3}};
  for (auto [score, stars] : cases) EXPECT_EQ(Crab_Bubble::StarCount(score), stars) << score;
}

TEST_F(CrabBubbleTest, TheScorePopupPlaysAgainFromScratchOrGoesOn) {
  nautilo::content::RegisterPopupTemplates();
  int completions = 0;
  game->complete = [&] { ++completions; };
  StartRun();
  // One bubble for each claw gives a score of 2, far below 50, hence the single star expected
  // later.
  for (float x : {1.2f, -1.2f}) {
    BubbleAt({x, 0, 0});
    game->PressAt(x);
  }
  // StartRun used 3.1 s, so this reaches 63.6 s and the next wait 64.2 s, on either side of the
  // popup.
  Seconds(60.5f);  // 0.4 s before the popup
  EXPECT_EQ(eng::FindObjectsOfType<nautilo::Popup_Score>().size(), 0u);
  Seconds(0.6f);
  auto popups = eng::FindObjectsOfType<nautilo::Popup_Score>();
  ASSERT_EQ(popups.size(), 1u);
  nautilo::Popup_Score& popup = *popups.front();
  int stars = 0;
  for (const auto& star : popup.stars) stars += star->activeSelf() ? 1 : 0;
  EXPECT_EQ(stars, 1);
  EXPECT_FALSE(game->gameTimer->IsRunning);

  popup.ClickButton(1);  // again
  EXPECT_EQ(game->bubblePopCount, 0);
  EXPECT_TRUE(game->gameTimer->IsRunning);
  // Checked without a frame in between: a replay starts at once, with no 3 s wait.
  EXPECT_FLOAT_EQ(game->TimeLeft(), Crab_Bubble::PLAY_TIME);
  // The marks must be cleared, or the second run would bring no fever bubbles.
  EXPECT_FALSE(game->bFeverBubbleGen1 || game->bFeverBubbleGen2 || game->bFeverBubbleGen3 || game->bIsPlayTimerSound);
  EXPECT_EQ(completions, 0);
  Seconds(61.2f);
  popups = eng::FindObjectsOfType<nautilo::Popup_Score>();
  ASSERT_FALSE(popups.empty());
  popups.back()->ClickButton(0);  // go on
  EXPECT_EQ(completions, 1);
}

TEST_F(CrabBubbleTest, WithoutTheScorePopupTheStepStillGoesOn) {
  // Templates outlive a test: take the popup's away (the test above registers it again).
  eng::Templates::Unregister(nautilo::PopupController::TemplatePath(nautilo::EPopupModel::ScoreAgain));
  int completions = 0;
  game->complete = [&] { ++completions; };
  // With the 3.1 s of StartRun the wait reaches 64.3 s, past the moment at which the popup would
  // have come.
  StartRun();
  Seconds(61.2f);
  EXPECT_EQ(completions, 1) << "the child is not left on a finished run";
}

TEST_F(CrabBubbleTest, TheCrabsAnimationsAndTenSpotsAreBindingsTheSceneMustWire) {
  std::vector<std::string> missing;
  game->CollectMissingBindings(missing);
  // The fixture presses by calls, and its crab has no clips.
  EXPECT_EQ(missing, (std::vector<std::string>{"input", "Idle", "Left", "Right", "scoreUI", "timerUI"}));
  game->BubbleGenerateSpots.pop_back();
  missing.clear();
  game->CollectMissingBindings(missing);
  // Only this name is counted, because the six bindings from above are still missing as well.
  EXPECT_EQ(std::count(missing.begin(), missing.end(), "BubbleGenerateSpots"), 1) << "the fever needs spot 9";
}

}  // namespace
}  // namespace chapter_test
