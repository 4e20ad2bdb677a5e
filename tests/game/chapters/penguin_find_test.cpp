// PenguinFindGame: the tutorial start, right and wrong touches with their
// signs (each animal once), the speed-ups past one third and two thirds read
// before the touch's own charge, spots taken and freed (a full field stops
// the spawner and makes nothing at the origin), and the one completion
// after the celebration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/anim/vector_clip.h"
#include "eng/core/time.h"
#include "eng/scene/templates.h"
#include "eng/scene/world.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/slider.h"
#include "game/chapters/penguin/penguin_find_game.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"
#include "game/input/user_input.h"
#include "game/presentation/effect_twinkle.h"
#include "game/presentation/sign.h"
#include "game/presentation/smooth_slider.h"
#include "penguin_fixture.h"

namespace penguin_test {
namespace {

using nautilo::InteractableObject;
using nautilo::PenguinFindGame;

constexpr const char* kAnimal = "Test/PenguinAnimal";
const std::vector<eng::Vec3> kSpots{{-4, -3, 0}, {0, -3, 0}, {4, -3, 0}};
constexpr float kJump = 0.5f;
constexpr float kGoodJobSeconds = 1.0f;
constexpr float kGenTime = 100;  // the tests spawn their own
constexpr float kDeviation = 10;

class PenguinFindTest : public PenguinTest {
protected:
  PenguinFindTest() {
    AddAudio({"penguin_kavi_find", "jump", "O", "ending2"});
    AddTimedKey("penguin_kavi_goodjob", kGoodJobSeconds);
    eng::Templates::Register(kAnimal, [](eng::GameObject& root) {
      root.AddComponent<eng::BoxCollider2D>(eng::Vec2{0.5f, 0.5f});
      root.AddComponent<InteractableObject>();
      root.AddComponent<nautilo::UserInput>();
      root.AddComponent<eng::VectorClip>();
    });

    root = eng::GameObject::Create("PenguinFindGame");
    root->SetActive(false);
    step = root->AddComponent<PenguinFindGame>();
    step->genPositions = kSpots;
    step->jumpUpTime = kJump;
    step->jumpDownTime = kJump;
    step->maxScore = 6;
    step->addScore = 1;
    // One kind, so the step is fully wired; Spawn sets the kind it needs.
    step->swfClips = {MakeClip("right", 4)};
    step->animalProperties = {nautilo::AnimalProperty{.correct = true}};

    eng::GameObject* tutorial = eng::GameObject::Create("Tutorial", &root->transform());
    tutorial->SetActive(false);
    tutorial->transform().set_position({0, 3, 0});
    tutorial->AddComponent<eng::BoxCollider2D>(eng::Vec2{2, 2});
    step->tutorial = tutorial;
    step->tutorialInput = tutorial->AddComponent<nautilo::UserInput>();

    spawner =
        eng::GameObject::Create("Animals", &root->transform())->AddComponent<nautilo::InteractableObjectController>();
    spawner->SetInteractableObject(eng::Templates::Prototype(kAnimal)->GetComponent<InteractableObject>());
    spawner->genTime = kGenTime;
    spawner->deviation = kDeviation;
    spawner->lifeTime = 2 * kJump + 0.5f;
    step->genController = spawner;

    auto* gaugeObject = eng::GameObject::Create("Gauge", &root->transform(), std::make_unique<eng::RectTransform>());
    gaugeObject->AddComponent<eng::Slider>();
    step->scoreUI = gauge = gaugeObject->AddComponent<nautilo::SmoothSlider>();
    step->endingAnimation = eng::GameObject::Create("Ending", &root->transform());
    step->endingAnimation->SetActive(false);
    step->complete = [this] {
      ++completes;
      completedAt = eng::Time::time();
    };
    root->SetActive(true);
    Frames(1);
  }
  ~PenguinFindTest() override {
    eng::World::Current().DestroyNow(root);
    eng::Templates::Unregister(kAnimal);
  }

  // One animal of a single kind, at a free spot chosen by the step's getter.
  InteractableObject* Spawn(bool correct) {
    step->swfClips = {MakeClip(correct ? "right" : "wrong", 4)};
    nautilo::AnimalProperty kind;
    kind.correct = correct;
    kind.scale = {1, 1, 1};
    kind.colliderSize = {2, 2};
    step->animalProperties = {kind};
    return spawner->CreateNewObject(spawner->prefab.get());
  }
  // Spawns, waits for the top of the jump, taps the animal there; returns its spot.
  eng::Vec3 SpawnAndTouch(bool correct) {
    InteractableObject* animal = Spawn(correct);
    const eng::Vec3 spot = animal->transform().position();
    Seconds(kJump);
    app().TapWorld((spot + eng::Vec3{0, PenguinFindGame::JUMP_DISTANCE, 0}).xy());
    return spot;
  }
  std::vector<nautilo::Sign*> Signs() const { return eng::FindObjectsOfType<nautilo::Sign>(); }

  eng::GameObject* root = nullptr;
  PenguinFindGame* step = nullptr;
  nautilo::InteractableObjectController* spawner = nullptr;
  nautilo::SmoothSlider* gauge = nullptr;
  int completes = 0;
  float completedAt = -1;
};

TEST_F(PenguinFindTest, TheTutorialShowsUntilItsPressWhichStartsTheSpawner) {
  EXPECT_EQ(gauge->Value(), 0);
  EXPECT_EQ(gauge->Slider()->maxValue(), 6);
  EXPECT_EQ(played["penguin_kavi_find"], 1);
  EXPECT_TRUE(step->tutorial->activeSelf());
  EXPECT_FALSE(spawner->IsPlaying());
  app().TapWorld({0, 3});
  EXPECT_FALSE(step->tutorial->activeSelf());
  EXPECT_TRUE(spawner->IsPlaying());
}

TEST_F(PenguinFindTest, TheBuiltStepLacksNothingABareOneNamesEveryBinding) {
  std::vector<std::string> missing;
  step->CollectMissingBindings(missing);
  EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
  step->animalProperties.push_back({});  // a property without its clip
  step->CollectMissingBindings(missing);
  EXPECT_EQ(missing, std::vector<std::string>{"swfClips/animalProperties"});
  missing.clear();
  eng::GameObject* bareObject = eng::GameObject::Create("Bare");
  bareObject->SetActive(false);
  auto* bare = bareObject->AddComponent<PenguinFindGame>();
  bare->CollectMissingBindings(missing);
  EXPECT_EQ(missing, (std::vector<std::string>{"tutorialInput", "tutorial", "genController", "scoreUI",
                                               "endingAnimation", "genPositions", "swfClips/animalProperties"}));
}

TEST_F(PenguinFindTest, ARightAnimalFillsTheGaugeOnceAWrongOneOnlyShowsTheShakingWrongSign) {
  const eng::Vec3 spot = SpawnAndTouch(true);
  // The same animal again, still near the top: it counts once.
  app().TapWorld((spot + eng::Vec3{0, PenguinFindGame::JUMP_DISTANCE, 0}).xy());
  ASSERT_EQ(Signs().size(), 1u);
  EXPECT_EQ(Signs()[0]->type, nautilo::SIGN_TYPE::Correct);
  EXPECT_FALSE(Signs()[0]->vibrate);
  EXPECT_EQ(played["O"], 1);
  EXPECT_EQ(played["jump"], 1);
  Seconds(PenguinFindGame::ADD_SCORE_TIME + 0.1f);
  EXPECT_FLOAT_EQ(gauge->Value(), 1);

  Seconds(1);
  SpawnAndTouch(false);
  const std::vector<nautilo::Sign*> signs = Signs();
  ASSERT_EQ(signs.size(), 1u);
  EXPECT_EQ(signs[0]->type, nautilo::SIGN_TYPE::Wrong);
  EXPECT_TRUE(signs[0]->vibrate);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(gauge->Value(), 1);
  EXPECT_EQ(played["O"], 1);
  EXPECT_EQ(step->feverStep, 0);
}

// With six right touches to fill the gauge: the share before each touch is
// 0, 1/6, 2/6, 3/6, 4/6, 5/6; the speed-ups come at the touches that find
// the gauge at or past a mark, not at the ones that carry it there.
TEST_F(PenguinFindTest, TheSpawnerSpeedsUpAtTheTouchesThatFindTheGaugePastOneThirdAndTwoThirds) {
  const float m = step->feverAppearMultiple;
  const struct {
    int feverStep;
    float genTime;
  } after[] = {{0, kGenTime}, {0, kGenTime}, {1, kGenTime * m}, {1, kGenTime * m}, {2, kGenTime * m * m}};
  for (int touch = 0; touch < 5; ++touch) {
    SCOPED_TRACE("touch " + std::to_string(touch + 1));
    SpawnAndTouch(true);
    EXPECT_EQ(step->feverStep, after[touch].feverStep);
    EXPECT_FLOAT_EQ(spawner->genTime, after[touch].genTime);
    EXPECT_FLOAT_EQ(spawner->deviation, after[touch].genTime / kGenTime * kDeviation);
    Seconds(kJump + 0.2f);
  }
  EXPECT_EQ(completes, 0);
}

TEST_F(PenguinFindTest, AFullFieldStopsTheSpawnerAndMakesNothingUntilAJumpEndsAndFreesItsSpot) {
  app().TapWorld({0, 3});
  ASSERT_TRUE(spawner->IsPlaying());
  for (size_t i = 0; i < kSpots.size(); ++i) ASSERT_NE(Spawn(true), nullptr);
  EXPECT_TRUE(step->genPositionList.empty());
  EXPECT_FALSE(spawner->IsPlaying());
  // Every spot taken: a spawn has no place and is skipped, never made at the origin.
  EXPECT_EQ(Spawn(true), nullptr);
  EXPECT_EQ(spawner->activeObjects.size(), kSpots.size());
  Seconds(2 * kJump + 0.1f);
  EXPECT_EQ(step->genPositionList.size(), kSpots.size());
  EXPECT_TRUE(spawner->IsPlaying()) << "a finished jump starts the spawner again";
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

TEST_F(PenguinFindTest, AFullGaugeEndsTheSpawningLetsTheLastAnimalsLandAndCompletesOnceAfterTheCelebration) {
  app().TapWorld({0, 3});
  for (int touch = 0; touch < 5; ++touch) {
    SpawnAndTouch(true);
    Seconds(kJump + 0.2f);
  }
  InteractableObject* other = Spawn(false);  // in the air when the gauge fills
  const eng::Handle<InteractableObject> stillJumping(other);
  float fullAt = -1;
  gauge->onFullCharged.Add([&] { fullAt = eng::Time::time(); });
  SpawnAndTouch(true);
  Seconds(PenguinFindGame::ADD_SCORE_TIME);
  ASSERT_TRUE(gauge->IsFullCharged());
  const float sinceFull = eng::Time::time() - fullAt;
  EXPECT_FALSE(spawner->IsPlaying());
  ASSERT_TRUE(stillJumping.get());
  Seconds(kJump);
  EXPECT_FALSE(spawner->IsPlaying()) << "the landing animals start no new spawns";
  EXPECT_EQ(step->genPositionList.size(), kSpots.size());

  Seconds(PenguinFindGame::ENDING_DELAY - kJump - sinceFull - 0.1f);
  EXPECT_FALSE(step->endingAnimation->activeSelf());
  Seconds(0.2f);
  EXPECT_TRUE(step->endingAnimation->activeSelf());
  EXPECT_EQ(played["ending2"], 1);
  EXPECT_EQ(played["penguin_kavi_goodjob"], 1);
  EXPECT_FALSE(eng::FindObjectsOfType<nautilo::Effect_Twinkle>().empty());
  Seconds(kGoodJobSeconds + PenguinFindGame::COMPLETE_DELAY + 1);
  EXPECT_EQ(completes, 1);
  EXPECT_NEAR(completedAt - fullAt, PenguinFindGame::ENDING_DELAY + kGoodJobSeconds + PenguinFindGame::COMPLETE_DELAY,
              0.2f);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

}  // namespace
}  // namespace penguin_test
