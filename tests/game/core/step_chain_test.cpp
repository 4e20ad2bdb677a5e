// The chain of steps in a chapter scene: one step active at a time, the
// scene registry asked to move on after the last one, cut-scenes that
// complete when their clip ends, and one completion per activation.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "eng/anim/clip_asset.h"
#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "flow_fixture.h"
#include "game/core/custom_scene_manager.h"
#include "game/core/cut_scene.h"
#include "game/core/game_base.h"
#include "game/core/game_controller.h"

namespace {

using namespace nautilo;
using flow_test::Config;

// A step that counts the chain's calls.
class CountingStep : public GameBase {
public:
  int activations = 0;
  // Bindings the test left unset.
  std::vector<std::string> unbound;
  // Counts first, then leaves the real activation to the base, which the completion guard depends
  // on: a new Activate lets the step complete again.
  void Activate() override {
    ++activations;
    GameBase::Activate();
  }
  // Passing false reports the name as missing, so a test can pick what a step lacks without real
  // bindings.
  void CollectMissingBindings(std::vector<std::string>& missing) const override {
    for (const std::string& name : unbound) Require(missing, false, name.c_str());
  }
};

std::shared_ptr<eng::ClipAsset> MakeClip(int frames) {
  auto clip = std::make_shared<eng::ClipAsset>();
  clip->path = "Test/cut";
  clip->name = "cut";
  clip->frameRate = 30;  // one clip frame per engine frame
  clip->frameCount = frames;
  clip->frames.resize(static_cast<size_t>(frames));
  clip->frameBounds.resize(static_cast<size_t>(frames));
  return clip;
}

class StepChainTest : public flow_test::FlowTest {
protected:
  StepChainTest() {
    // BuildChain runs when the scene is loaded, not here, so a test fills stepNames, firstName and
    // unbound before it calls Open.
    RegisterScene("Chain", [this] { BuildChain(); });
    RegisterScene("NextScene");
    GameSceneController::UseSceneConfigs(
        {Config(EGameType::Nautilo_Whale, "Chain"), Config(EGameType::Nautilo_Whale, "NextScene")});
    GameSceneController::InitializeGame(EGameType::Nautilo_Whale);
  }

  // Built into the scene "Chain" once the test has said what it holds.
  void BuildChain() {
    auto* controller = eng::GameObject::Create("GameController")->AddComponent<GameController>();
    for (const std::string& name : stepNames) controller->games.push_back(AddStep(name));
    // The extra first step is not added to games, so the list still starts at its own first entry
    // after it.
    if (!firstName.empty()) controller->firstGame = AddStep(firstName);
  }
  CountingStep* AddStep(const std::string& name) {
    eng::GameObject* go = eng::GameObject::Create(name);
    auto* step = go->AddComponent<CountingStep>();
    if (auto it = unbound.find(name); it != unbound.end()) step->unbound = it->second;
    steps[name] = step;
    return step;
  }
  void Open() {
    eng::SceneManager::LoadScene("Chain");
    Frames(2);
    ASSERT_EQ(Active(), "Chain");
  }
  CountingStep& Step(const std::string& name) { return *steps.at(name).get(); }
  // Joins the names of the active steps in map order. Two steps active at once would read like
  // "AB", so comparing with one letter also proves the rest are off.
  std::string ActiveSteps() {
    std::string out;
    for (auto& [name, step] : steps)
      if (step->gameObject().activeSelf()) out += name;
    return out;
  }
  // The load shows as soon as it is asked for, so this can be checked right after Complete without
  // running a frame.
  bool MovingOn() { return CustomSceneManager::Instance()->loadingSceneName() == "NextScene"; }

  std::vector<std::string> stepNames;
  std::string firstName;
  std::map<std::string, std::vector<std::string>> unbound;
  std::map<std::string, eng::Handle<CountingStep>> steps;
};

TEST_F(StepChainTest, StepsPlayInOrderAndTheLastOneAsksForTheNextScene) {
  stepNames = {"A", "B", "C"};
  Open();
  EXPECT_EQ(ActiveSteps(), "A");
  Step("A").Complete();
  EXPECT_EQ(ActiveSteps(), "B");
  EXPECT_TRUE(Step("A").IsComplete());
  Step("B").Complete();
  EXPECT_EQ(ActiveSteps(), "C");
  EXPECT_FALSE(MovingOn());
  Step("C").Complete();
  EXPECT_EQ(ActiveSteps(), "C");  // the last step stays until the scene goes
  EXPECT_TRUE(MovingOn());
  EXPECT_LE(FramesUntil([&] { return Active() == "NextScene"; }), 3);
}

TEST_F(StepChainTest, OneStepGoesStraightToTheNextScene) {
  stepNames = {"A"};
  Open();
  EXPECT_EQ(ActiveSteps(), "A");
  // The only step is first and last at once.
  Step("A").Complete();
  EXPECT_TRUE(MovingOn());
}

TEST_F(StepChainTest, AFirstStepOutsideTheListPlaysFirstThenTheListFromItsStart) {
  stepNames = {"A", "B"};
  firstName = "X";
  Open();
  EXPECT_EQ(ActiveSteps(), "X");
  Step("X").Complete();
  // The list begins at A, its index 0; the step outside it does not count as a place in the list.
  EXPECT_EQ(ActiveSteps(), "A");
  EXPECT_FALSE(MovingOn());
}

TEST_F(StepChainTest, AStepLackingABindingKeepsTheSceneFromStartingAndNamesIt) {
  stepNames = {"A", "B"};
  firstName = "X";
  // B would play later than X, yet its gaps count too: the bindings of the whole chain are checked
  // before the first activation.
  unbound = {{"B", {"input", "onEnd"}}, {"X", {"clip"}}};
  Open();
  EXPECT_EQ(ActiveSteps(), "");
  EXPECT_EQ(Step("X").activations, 0);
  EXPECT_TRUE(
      Logged(eng::LogLevel::Error, "does not start the scene: step 'B' lacks 'input', 'onEnd'; step 'X' lacks 'clip'"));
}

TEST_F(StepChainTest, ASecondCompleteBeforeTheNextActivationIsIgnored) {
  stepNames = {"A", "B", "C"};
  Open();
  Step("A").Complete();
  Step("A").Complete();  // a double tap on the step's last button
  // A second completion let through would activate B again or skip to C.
  EXPECT_EQ(Step("B").activations, 1);
  EXPECT_EQ(ActiveSteps(), "B");
  EXPECT_TRUE(Logged(eng::LogLevel::Warning, "step 'A' completed again"));
  // The step clearing IsComplete itself does not reopen the guard.
  Step("B").set_IsComplete(false);
  Step("B").Complete();
  Step("B").set_IsComplete(false);
  Step("B").Complete();
  EXPECT_EQ(Step("C").activations, 1);
  // A new activation does.
  int calls = 0;
  // Replaces the chain's own callback, so this completion is counted here and does not start B
  // again.
  Step("A").complete = [&] { ++calls; };
  Step("A").Activate();
  Step("A").Complete();
  EXPECT_EQ(calls, 1);
}

class CutSceneTest : public flow_test::FlowTest {
protected:
  // A cut-scene step of `frames` clip frames, inactive, with its completions counted.
  CutScene* Make(eng::ClipLoopMode mode, float delay, int frames) {
    eng::GameObject* go = eng::GameObject::Create("Cut");
    // Kept inactive while it is put together, so nothing plays until the test calls Activate.
    go->SetActive(false);
    eng::GameObject* art = eng::GameObject::Create("Art", &go->transform());
    // The player sits on a child and is not assigned to the cut-scene here; the step finds it for
    // itself, as the tests read cut->clip after Activate.
    eng::AddClipPlayer(*art, MakeClip(frames));
    auto* cut = go->AddComponent<CutScene>();
    cut->loopMode = mode;
    cut->fDelayTime = delay;
    cut->complete = [this] { ++completions; };
    return cut;
  }
  int completions = 0;
};

TEST_F(CutSceneTest, ALoopingClipCompletesAtItsFirstWrap) {
  // The 5-second delay would be 150 frames. Completion after 10 to 12 shows that a looping clip
  // does not wait for it.
  CutScene* cut = Make(eng::ClipLoopMode::Loop, 5.0f, 10);
  cut->Activate();
  EXPECT_EQ(cut->clip->GetComponent<eng::VectorClip>()->sortingLayerName(), "CutScene");
  EXPECT_EQ(cut->clip->loopMode(), eng::ClipLoopMode::Loop);
  const int frames = FramesUntil([&] { return completions > 0; }, 40);
  EXPECT_GE(frames, 10);
  EXPECT_LE(frames, 12);
  Frames(40);  // it wraps again while it stays the active step
  EXPECT_EQ(completions, 1);
}

TEST_F(CutSceneTest, AClipPlayedOnceCompletesItsDelayAfterTheLastFrame) {
  CutScene* cut = Make(eng::ClipLoopMode::Once, 1.0f, 10);
  cut->Activate();
  const int ended = FramesUntil([&] { return !cut->clip->isPlaying(); }, 40);
  // Waits out the clip first, so the next count holds the delay alone: 1 second at 30 frames, with
  // a frame or two of leeway.
  ASSERT_LE(ended, 12);
  const int frames = FramesUntil([&] { return completions > 0; }, 60);
  EXPECT_GE(frames, 29);
  EXPECT_LE(frames, 32);
  EXPECT_TRUE(cut->IsComplete());
}

TEST_F(CutSceneTest, AFinishedCutSceneDoesNotCompleteAgainWhenItsClipStops) {
  CutScene* cut = Make(eng::ClipLoopMode::Once, 0.2f, 10);
  cut->Activate();
  Frames(2);
  // Finish completes the step early, at frame 2 of 10. The clip's end and its 0.2-second delay (6
  // frames) both fall within the 40 frames below and must not complete it a second time.
  cut->Finish();
  EXPECT_EQ(completions, 1);
  Frames(40);
  EXPECT_FALSE(cut->clip->isPlaying());
  EXPECT_EQ(completions, 1);
}

}  // namespace
