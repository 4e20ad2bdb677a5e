// BlowfishBalloonGame: grabbing and wandering, popping only while dragged
// and while balloons come, once per balloon, the gauge over 0.3 s, the
// generator speeding up to its limit, the black fish's way and penalty, and
// the finish sequence up to completion.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eng/render/sprite_renderer.h"
#include "eng/render/texture.h"
#include "eng/scene/resources.h"
#include "eng/scene/templates.h"
#include "eng/scene/world.h"
#include "eng/tween/tweens.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/slider.h"
#include "game/chapters/blowfish/blowfish_balloon_game.h"
#include "game/input/interactable_object.h"
#include "game/presentation/effect_twinkle.h"
#include "game/presentation/sign.h"
#include "game/presentation/swf_simple_animation.h"
#include "whale_fixture.h"

namespace blowfish_test {
namespace {

using nautilo::BlowfishBalloonGame;
using nautilo::BlowfishData;
using nautilo::InteractableObject;
using nautilo::InteractableObjectController;

// Templates are registered under these keys in the fixture's constructor and unregistered in its
// destructor, and the generators and the pop effect look them up by the same keys, so a new
// template needs both ends.
constexpr const char* kBalloon = "Test/BlowfishBalloon";
constexpr const char* kFish = "Test/BlowfishBlackFish";
constexpr const char* kPop = "Test/BlowfishPop";

// The values are picked for easy sums: four balloons of 5 fill the gauge of 20, and a pop takes
// 0.25 off the period until it is 0.4 or less. Minimum and maximum speeds are equal, so no random
// speed blurs the timings the tests wait for.
BlowfishData::Fields TestData() {
  BlowfishData::Fields f;
  f.maxScore = 20;
  f.balloonScore = 5;
  f.blackfishScore = -3;
  f.balloonGenerateAccel = -0.25f;
  f.balloonGenerateLimit = 0.4f;
  f.balloonSpeedMin = f.balloonSpeedMax = 2;  // 2 s to the top
  f.blackfishSpeedMin = f.blackfishSpeedMax = 1;
  return f;
}

// Builds a whole step by hand, with its fish, generators, gauge and finish objects, and activates
// it last. The tests then place balloons and black fish with Spawn, steer with Grab, DragTo and
// Let, and read the outcome from the gauge, the sound counts and the handles.
class BlowfishBalloonTest : public whale_test::WhaleTest {
protected:
  BlowfishBalloonTest() {
    AddAudio({"blow_mipo_popit", "sizeup02", "popballoon", "sad", "success", "blow_mipo_goodjob2"});
    eng::Templates::Register(kBalloon, [](eng::GameObject& root) {
      root.AddComponent<InteractableObject>();
      eng::GameObject::Create("picture", &root.transform())->AddComponent<eng::SpriteRenderer>();
    });
    // The picture has to be the first child: the crossing test reads and resets the facing through
    // GetChild(0).
    eng::Templates::Register(kFish, [](eng::GameObject& root) {
      root.AddComponent<InteractableObject>();
      eng::GameObject::Create("look", &root.transform())->AddComponent<eng::SpriteRenderer>();
    });
    eng::Templates::Register(kPop, [](eng::GameObject& root) { root.AddComponent<eng::SpriteRenderer>(); });

    eng::GameObject* root = eng::GameObject::Create("BlowfishBalloonGame");
    // Kept inactive while the bindings are filled in, so the step first becomes active with its
    // data, fish, generators and gauge in place.
    root->SetActive(false);
    step = root->AddComponent<BlowfishBalloonGame>();
    step->gameData = std::make_shared<BlowfishData>(TestData());
    // Three entries make 0 to 2 the valid colour indices, which the colour test checks against the
    // balloon's name.
    for (int i = 0; i < 3; ++i)
      step->balloonSprites.push_back(eng::Sprite::Create(eng::Texture::Solid(1, 1, {1, 1, 1, 1})));
    step->bubblePopEffects = {eng::Resources::Load<eng::Template>(kPop)};
    step->popOffset = {0, 0.5f, 0};

    eng::GameObject* body = eng::GameObject::Create("Blowfish", &root->transform());
    auto* fish = body->AddComponent<nautilo::Blowfish>();
    // With radius 1 the body covers the points the tests press: a fish at (1, 0.5) pressed at
    // (0.5, 0) is hit about 0.71 from its centre.
    fish->hitCollision = body->AddComponent<eng::CircleCollider2D>(1.0f);
    fish->input = body->AddComponent<nautilo::UserInput>();
    eng::GameObject* look = eng::GameObject::Create("look", &body->transform());
    for (const char* name : {"idle", "angry"}) {
      eng::GameObject* go = eng::GameObject::Create(name, &look->transform());
      go->AddComponent<nautilo::SwfSimpleAnimation>()->animName = name;
      go->SetActive(std::string(name) == "idle");
    }
    fish->animator = look->AddComponent<nautilo::SwfSimpleAnimator>();
    step->blowfish = fish;
    auto* wander = body->AddComponent<nautilo::RandomMoveInRange>();
    wander->moveSpeed = 0;  // picks targets, never moves: positions stay exact
    // Facing turns the look child and not the body, so the body's position, which the tests
    // compare, is separate from the angle.
    wander->rotateRoot = &look->transform();
    step->randomMove = wander;

    // The areas lie below the scene and to its left and right. Each call returns the generator and
    // also fills in the step's handle to the matching area.
    step->balloonGenerator = Generator(root, "Balloons", kBalloon, {0, -6, 0}, &step->balloonGenArea);
    step->leftblackfishGenerator = Generator(root, "LeftFish", kFish, {-9, 0, 0}, &step->leftGenArea);
    step->rightblackfishGenerator = Generator(root, "RightFish", kFish, {9, 0, 0}, &step->rightGenArea);

    eng::GameObject* gauge =
        eng::GameObject::Create("Gauge", &root->transform(), std::make_unique<eng::RectTransform>());
    gauge->AddComponent<eng::Slider>();
    step->scoreUI = gauge->AddComponent<nautilo::SmoothSlider>();
    eng::GameObject::Create("fill", &gauge->transform())->AddComponent<eng::SpriteRenderer>();
    step->finishEffect = eng::GameObject::Create("FinishEffect", &root->transform());
    // Starts at y = -8 so that finding it at 10 in the finish test shows it has really travelled.
    step->finishEffect->transform().set_position({0, -8, 0});
    step->finishAnimation = eng::GameObject::Create("FinishAnimation", &root->transform());
    step->finishAnimation->SetActive(false);

    // Counts completions instead of setting a flag, so a test can tell one completion from two.
    step->complete = [this] { ++completes; };
    root->SetActive(true);
    Frames(1);
  }
  ~BlowfishBalloonTest() override {
    // The step goes first, while its templates are still registered and while the counter its
    // completion callback writes to still exists.
    eng::World::Current().DestroyNow(&step->gameObject());
    for (const char* path : {kBalloon, kFish, kPop}) eng::Templates::Unregister(path);
  }

  static InteractableObjectController* Generator(eng::GameObject* root, const char* name, const char* path,
                                                 eng::Vec3 areaAt, eng::Handle<eng::Collider2D>* area) {
    // The box is placed in world space and then hung under the step's root, so it is destroyed
    // together with the step.
    eng::GameObject* zone = Box(std::string(name) + "Area", areaAt, {1, 1});
    zone->transform().SetParent(&root->transform(), true);
    *area = zone->GetComponent<eng::BoxCollider2D>();
    auto* g = eng::GameObject::Create(name, &root->transform())->AddComponent<InteractableObjectController>();
    // The registered prototype itself serves as the prefab; Spawn and the tests pass the same
    // prefab to CreateNewObject.
    g->SetInteractableObject(eng::Templates::Prototype(path)->GetComponent<InteractableObject>());
    // With no deviation the period is a flat 1000 s, far beyond the few seconds a test runs, so
    // object counts depend on the test alone.
    g->genTime = 1000;  // the tests spawn their own
    g->deviation = 0;
    g->lifeTime = 0;
    return g;
  }
  static eng::GameObject* Box(const std::string& name, eng::Vec3 at, eng::Vec2 size) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->transform().set_position(at);
    go->AddComponent<eng::BoxCollider2D>(size);
    return go;
  }

  // Goes through the generator's own CreateNewObject, so the step prepares the object as usual.
  // The movement this starts must be killed before the position is set, or the object would drift
  // from its place. Keep the result in a Handle when the object may be destroyed, since a handle
  // then reads as null.
  InteractableObject* Spawn(InteractableObjectController* g, eng::Vec3 at) {
    InteractableObject* obj = g->CreateNewObject(g->prefab.get());
    eng::Tweens::Kill(obj->transform());  // held where the test puts it
    obj->transform().set_position(at);
    return obj;
  }
  // The pointer records are brought up to date in the frame's update, so
  // the step sees a press or a move one frame later: each runs two frames.
  void Grab(eng::Vec2 at = {0, 0}) {
    app().PressWorld(at);
    Frames(2);
  }
  void DragTo(eng::Vec2 at) {
    app().MoveWorld(at);
    Frames(2);
  }
  void Let(eng::Vec2 at) {
    app().ReleaseWorld(at);
    Frames(2);
  }
  // Converts at 30 frames a second. The added half rounds to the nearest frame, so 0.3 s gives 9
  // frames even if the float product falls just short of 9.
  void Seconds(float s) { Frames(static_cast<int>(s * 30 + 0.5f)); }
  float Gauge() const { return step->scoreUI->Value(); }
  std::string Anim() const { return step->blowfish->animator->curAnim()->animName; }
  eng::Vec3 FishAt() const { return step->blowfish->transform().position(); }

  BlowfishBalloonGame* step = nullptr;
  int completes = 0;
};

TEST_F(BlowfishBalloonTest, StartsEveryGeneratorInItsAreaWithAnEmptyGaugeAndTheOpeningLine) {
  EXPECT_EQ(played["blow_mipo_popit"], 1);
  EXPECT_EQ(Gauge(), 0);
  EXPECT_EQ(step->scoreUI->Slider()->maxValue(), 20);
  const std::pair<InteractableObjectController*, eng::Vec3> cases[] = {
      {step->balloonGenerator.get(), {0, -6, 0}},
      {step->leftblackfishGenerator.get(), {-9, 0, 0}},
      {step->rightblackfishGenerator.get(), {9, 0, 0}}};
  for (const auto& [g, at] : cases) {
    EXPECT_TRUE(g->IsPlaying());
    // The position is read before another frame runs, so the rise or crossing has not moved the
    // object yet. A 1 by 1 area allows half a unit either side of its centre.
    const eng::Vec3 p = g->CreateNewObject(g->prefab.get())->transform().position();
    EXPECT_NEAR(p.x, at.x, 0.5f);
    EXPECT_NEAR(p.y, at.y, 0.5f);
  }
}

TEST_F(BlowfishBalloonTest, AGrabbedBlowfishIsAngryFollowsTheFingerAndFacesItsWayAndWandersAgainWhenLetGo) {
  step->blowfish->transform().set_position({1, 0.5f, 0});
  // The press is 0.5 left of and 0.5 below the fish's centre. Moving the finger to (-2, -1) must
  // therefore put the fish at (-1.5, -0.5), not under the finger.
  Grab({0.5f, 0});
  EXPECT_TRUE(step->IsDragging());
  EXPECT_EQ(Anim(), "angry");
  EXPECT_EQ(played["sizeup02"], 1);
  DragTo({-2, -1});
  EXPECT_TRUE(step->randomMove->stopRandomMove);
  EXPECT_NEAR(FishAt().x, -1.5f, 1e-3f);  // the grab's offset is kept
  EXPECT_NEAR(FishAt().y, -0.5f, 1e-3f);
  // Moving left turns the look to 180 degrees; the drag back to the right returns it to 0.
  EXPECT_NEAR(step->randomMove->rotateRoot->eulerAngles().y, 180, 1e-2f);
  DragTo({1, -1});
  EXPECT_NEAR(step->randomMove->rotateRoot->eulerAngles().y, 0, 1e-2f);
  step->randomMove->moveTime = 5;
  Let({1, -1});
  EXPECT_FALSE(step->IsDragging());
  EXPECT_EQ(Anim(), "idle");
  EXPECT_FALSE(step->randomMove->stopRandomMove);
  EXPECT_GT(step->randomMove->moveTime, 1);  // 0 at the release: a new target was picked at once
}

TEST_F(BlowfishBalloonTest, ABalloonPopsOnlyUnderADraggedBlowfishWhileBalloonsComeAndOnlyOnce) {
  eng::Handle<InteractableObject> balloon = Spawn(step->balloonGenerator.get(), {0.3f, 0.3f, 0});
  Frames(3);  // resting on the body, not dragged
  ASSERT_TRUE(balloon.get());
  EXPECT_FALSE(balloon->IsDie());

  // Taken before the pop, so the effect shows as one extra child. The count must be back to this
  // after the 9 and 30 frames that follow, about 1.3 s, which outlasts the effect's second.
  const int children = step->transform().childCount();
  Grab();
  EXPECT_FALSE(balloon.get());
  EXPECT_EQ(played["popballoon"], 1);
  EXPECT_EQ(step->transform().childCount(), children + 1);  // the pop effect, for a second
  EXPECT_GT(Gauge(), 0);                                    // filling over 0.3 s
  EXPECT_LT(Gauge(), 5);
  Seconds(0.3f);
  EXPECT_NEAR(Gauge(), 5, 0.02f);
  Frames(30);  // the finger rests on the spot: nothing more pops
  EXPECT_EQ(played["popballoon"], 1);
  EXPECT_NEAR(Gauge(), 5, 0.02f);
  EXPECT_EQ(step->transform().childCount(), children);

  // Stop ends the generator's own run, but CreateNewObject still works by hand. The late balloon
  // lies where the running drag leads and must survive, because popping depends on the generator
  // playing.
  step->balloonGenerator->Stop();
  eng::Handle<InteractableObject> late = Spawn(step->balloonGenerator.get(), {-3, 3, 0});
  DragTo({-3, 3});
  Frames(2);
  EXPECT_FALSE(late->IsDie());
  EXPECT_EQ(played["popballoon"], 1);
}

TEST_F(BlowfishBalloonTest, TheBlowfishCannotBeGrabbedOnceBalloonsStopComing) {
  step->balloonGenerator->Stop();
  Grab();
  EXPECT_FALSE(step->IsDragging());
  EXPECT_EQ(Anim(), "idle");
  EXPECT_EQ(played["sizeup02"], 0);
}

TEST_F(BlowfishBalloonTest, ANewBalloonTakesARandomColourNamedByItsIndexAndRisesInFourOverSpeedSeconds) {
  InteractableObjectController* g = step->balloonGenerator.get();
  for (int i = 0; i < 6; ++i) {
    InteractableObject* b = g->CreateNewObject(g->prefab.get());
    // The step writes the sprite's index into the object's name, and stoi throws if the name is
    // not a number. The range checks are ASSERTs because the index is used as a subscript right
    // after.
    const int index = std::stoi(b->gameObject().name());
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 3);
    EXPECT_EQ(b->GetComponentInChildren<eng::SpriteRenderer>()->sprite(), step->balloonSprites[index]);
  }
  // Made with CreateNewObject rather than Spawn, which would kill the rise under test. At speed 2
  // the rise takes 4 / 2 = 2 s, so the balloon is still below 8.5 after one second and there after
  // two.
  eng::Handle<InteractableObject> b = g->CreateNewObject(g->prefab.get());
  Seconds(1.0f);
  EXPECT_LT(b->transform().localPosition().y, 8.5f);
  Seconds(1.0f);
  EXPECT_NEAR(b->transform().localPosition().y, 8.5f, 1e-3f);
}

TEST_F(BlowfishBalloonTest, EachPopShortensTheBalloonPeriodUntilItIsAtOrBelowTheLimit) {
  InteractableObjectController* g = step->balloonGenerator.get();
  // From 1.0 and 0.5 the pops give 0.75 and 0.25, then 0.5 and 0. As 0.5 is still above the 0.4
  // limit, the third pop goes through in full and lands at 0.25, below the limit rather than on
  // it.
  g->genTime = 1.0f;
  g->deviation = 0.5f;
  struct After {
    float genTime, deviation;
  };
  // -0.25 a pop; the deviation stops at 0; at 0.25 (<= 0.4) nothing changes.
  const After expected[] = {{0.75f, 0.25f}, {0.5f, 0}, {0.25f, 0}, {0.25f, 0}};
  Grab();
  DragTo({-4, 4});
  for (const After& e : expected) {
    // The dragged fish already waits at this spot, so one frame is enough for each balloon to pop.
    Spawn(g, {-4, 4, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(g->genTime, e.genTime);
    EXPECT_FLOAT_EQ(g->deviation, e.deviation);
  }
  EXPECT_EQ(played["popballoon"], 4);
}

TEST_F(BlowfishBalloonTest, BlackFishCrossToTheFarSideAndATouchedOneTakesItsPenaltyWithAWrongSign) {
  struct Case {
    float startX, toX, lookY;
  };
  // A fish from x = 0 counts as from the right.
  for (const Case c : {Case{-9, 12, 180}, Case{0, -12, 0}, Case{9, -12, 0}}) {
    InteractableObjectController* g =
        c.startX < 0 ? step->leftblackfishGenerator.get() : step->rightblackfishGenerator.get();
    // Creation picks a random place in the area. The test therefore kills the movement, sets an
    // exact start and a neutral facing, and calls OnFishCreated itself, so the angle and target
    // checked come from this call.
    eng::Handle<InteractableObject> fish = g->CreateNewObject(g->prefab.get());
    eng::Tweens::Kill(fish->transform());
    fish->transform().set_position({c.startX, 1, 0.5f});
    fish->transform().GetChild(0)->set_localEulerAngles({0, 0, 0});
    step->OnFishCreated(*fish);
    EXPECT_NEAR(fish->transform().GetChild(0)->localEulerAngles().y, c.lookY, 1e-2f) << c.startX;
    Seconds(4.0f);  // speed 1
    EXPECT_NEAR(fish->transform().position().x, c.toX, 1e-3f) << c.startX;
    // The height may change by up to 2 on the way, so a fish starting at 1 may end anywhere from
    // -1 to 3; the depth always ends at 0, though it started at 0.5.
    EXPECT_NEAR(fish->transform().position().y, 1, 2.0f + 1e-3f);
    EXPECT_NEAR(fish->transform().position().z, 0, 1e-6f);
    eng::Destroy(&fish->gameObject());
  }

  // Starting at 10 leaves room for the penalty of 3 to show in full as 7. Spread over the gauge's
  // 9 frames that is 1/3 a frame, so the tolerance below allows for one frame's step.
  step->scoreUI->SetValue(10);
  eng::Handle<InteractableObject> fish = Spawn(step->rightblackfishGenerator.get(), {2, 2, 0});
  Grab();
  DragTo({2, 2});
  EXPECT_FALSE(fish.get());
  EXPECT_EQ(played["sad"], 1);
  ASSERT_EQ(eng::FindObjectsOfType<nautilo::Sign>().size(), 1u);
  EXPECT_EQ(eng::FindObjectsOfType<nautilo::Sign>().front()->type, nautilo::SIGN_TYPE::Wrong);
  Seconds(0.4f);
  EXPECT_NEAR(Gauge(), 7, 0.34f);  // the gauge steps by frames of 1/3
}

TEST_F(BlowfishBalloonTest, AFullGaugeStopsEverythingFadesOutRaisesTheFinishAndCompletesWhenItHasPlayed) {
  // Parked away from both the press and the drag target, so only the finish sequence can remove
  // it.
  eng::Handle<InteractableObject> leftover = Spawn(step->leftblackfishGenerator.get(), {-6, -3, 0});
  // One balloon short of full: the single pop below brings 15 to 20.
  step->scoreUI->SetValue(15);
  Grab();
  DragTo({-4, 4});
  Spawn(step->balloonGenerator.get(), {-4, 4, 0});
  Seconds(0.4f);
  // The gauge's frame steps add up to a hair less than 5: the game still ends.
  EXPECT_TRUE(step->scoreUI->IsFullCharged());
  for (InteractableObjectController* g :
       {step->balloonGenerator.get(), step->leftblackfishGenerator.get(), step->rightblackfishGenerator.get()})
    EXPECT_FALSE(g->IsPlaying());
  EXPECT_EQ(played["success"], 1);
  EXPECT_EQ(played["blow_mipo_goodjob2"], 1);
  EXPECT_EQ(eng::FindObjectsOfType<nautilo::Effect_Twinkle>().size(), 1u);
  Seconds(0.5f);
  EXPECT_FALSE(leftover.get());  // faded out and destroyed
  // A balloon under the still-dragged blowfish no longer pops.
  eng::Handle<InteractableObject> late = Spawn(step->balloonGenerator.get(), {-4, 4, 0});
  Frames(2);
  EXPECT_FALSE(late->IsDie());
  EXPECT_EQ(played["popballoon"], 1);

  EXPECT_FALSE(step->finishAnimation->activeSelf());
  // The waits since the pop come to 12 + 15 + 2 + 27 = 56 frames. Less the 9 in which the gauge
  // fills, that is 47 frames, or about 1.57 s, just past the pause before the finish animation.
  Seconds(0.9f);  // over 1.5 s after the full gauge
  EXPECT_NEAR(step->finishEffect->transform().position().y, 10, 1e-3f);
  EXPECT_TRUE(step->finishAnimation->activeSelf());
  EXPECT_EQ(completes, 0);
  // The finish animation here is an empty object that cannot play to an end, so the test reports
  // the end itself. Showing the animation alone must not complete the step.
  step->OnFinishAnimationEnded();
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(step->IsComplete());
}

TEST_F(BlowfishBalloonTest, LeavingTheStepDuringTheFinishNeverShowsTheFinishAnimation) {
  step->scoreUI->SetValue(20);
  // Starts the finish directly, without a drag or a pop. The step is switched off 5 frames in, and
  // the 2 s wait outlasts the 1.5 s pause, so a delayed action left running would show the
  // animation.
  step->OnFullChargedScoreUI();
  Frames(5);
  step->gameObject().SetActive(false);
  Seconds(2.0f);
  EXPECT_FALSE(step->finishAnimation->activeSelf());
  EXPECT_FALSE(eng::Tweens::IsTweening(step->finishEffect->transform()));
}

TEST_F(BlowfishBalloonTest, NamesTheBindingsItWaitsForWhenTheBuilderLeftThemOut) {
  std::vector<std::string> missing;
  step->CollectMissingBindings(missing);
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
  step->finishAnimation = {};
  step->blowfish->hitCollision = {};
  // The names come back in the step's own checking order, not the order of clearing: the fish's
  // collider is listed first although it was cleared second.
  step->CollectMissingBindings(missing);
  EXPECT_EQ(missing, (std::vector<std::string>{"blowfish.hitCollision", "finishAnimation"}));
}

}  // namespace
}  // namespace blowfish_test
