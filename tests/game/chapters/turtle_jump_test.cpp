// Turtle_Jump: taps wait for the tutorial and a second; only the turtle on
// turn can be held; the gauge fills at 0.3/s and wraps, the power stays in
// [0.3, 1] and a release before any gauge update still leaps; the flight at
// time scale 0.8 with the camera following; the splash, the queue walking
// up 2 s after a landing at 1 unit/s with taps held off; "closeup" once, on
// the baby; the footstep; completion 3 s after the baby lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "eng/anim/keyframe_animation.h"
#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/render/camera.h"
#include "eng/scene/resources.h"
#include "eng/scene/templates.h"
#include "eng/scene/world.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/slider.h"
#include "game/chapters/turtle/turtle_jump.h"
#include "game/input/user_input.h"
#include "game/presentation/background_mover.h"
#include "game/presentation/camera_follow_target.h"
#include "game/presentation/camera_zoom_in.h"
#include "game/presentation/smooth_slider.h"
#include "turtle_fixture.h"

namespace turtle_test {
namespace {

using nautilo::ECUR_TRUTLE;
using nautilo::Turtle_Jump;
using nautilo::TurtleJump;

// Plays a queue of three turtles leaping into the sea one after another, with simulated presses
// and physics. The fixture wires a Turtle_Jump with its turtles, one shared body of water,
// splashes, tutorial, waves and the camera's zoom and follower, then activates it. A test
// dismisses the tutorial through StartPlay(), and Leap() holds, releases and waits for bDie; the
// queue then has to walk up before the next turtle takes a press. Camera and time scale are shared
// state, changed in flight and put back after it. Delays are checked by stopping just before and
// just after them.
constexpr const char* kWaveTile = "Test/TurtleWaveTile";

// The queue, grandfather first, on the shore at the left.
constexpr eng::Vec3 kPlaces[3] = {{-4, 0, 0}, {-6, 0, 0}, {-8, 0, 0}};

class TurtleJumpTest : public TurtleTest {
protected:
  TurtleJumpTest() {
    AddAudio({"turtle_nubo_jump", "gauge", "fly", "waterin", "bubble", "closeup", "turtle_step"});
    eng::Camera* cam = eng::Camera::main();
    zoom = cam->gameObject().AddComponent<nautilo::CameraZoomIn>();
    follow = cam->gameObject().AddComponent<nautilo::CameraFollowTarget>();
    // Kept before anything moves the camera, as the place the follower must bring it back to.
    camOrigin = cam->transform().position();

    root = eng::GameObject::Create("Turtle_Jump");
    root->SetActive(false);
    step = root->AddComponent<Turtle_Jump>();
    floor = eng::GameObject::Create("Sea", &root->transform());
    // Deep water: a fast fall cannot pass through it between two frames.
    floor->transform().set_position({0, -24, 0});
    // 40 high and centred at -24, so the surface lies at -4 and the bottom at -44, below the
    // turtles at 0.
    auto* water = floor->AddComponent<eng::BoxCollider2D>(eng::Vec2{400, 40});
    water->set_isTrigger(true);
    const char* names[3] = {"Grandfa", "Grandma", "Baby"};
    for (int i = 0; i < 3; ++i) {
      eng::GameObject* go = eng::GameObject::Create(names[i], &root->transform());
      go->transform().set_position(kPlaces[i]);
      // 1.5 wide with 2 between centres, so a press at one turtle misses the next.
      go->AddComponent<eng::BoxCollider2D>(eng::Vec2{1.5f, 1});
      go->AddComponent<eng::Rigidbody2D>();
      go->AddComponent<nautilo::UserInput>();
      eng::GameObject* stand = eng::GameObject::Create("Stand", &go->transform());
      eng::GameObject* idle = eng::GameObject::Create("idle", &stand->transform());
      idle->AddComponent<eng::VectorClip>();
      auto* turtle = go->AddComponent<TurtleJump>();
      turtle->swfAnim = Animator(*stand, {});
      eng::GameObject* flying = eng::GameObject::Create("Flying", &go->transform());
      turtle->flyingTurtleAnim = flying->AddComponent<eng::KeyframeAnimation>();
      flying->SetActive(false);
      auto* gaugeObj = eng::GameObject::Create("Gauge", &go->transform(), std::make_unique<eng::RectTransform>());
      gaugeObj->AddComponent<eng::Slider>()->set_maxValue(1);
      turtle->guageSlider = gaugeObj->AddComponent<nautilo::SmoothSlider>();
      gaugeObj->SetActive(false);
      turtle->floorCollider = water;
      turtle->camZoomIn = zoom;
      step->turtles.push_back(turtle);
      eng::GameObject* splash = eng::GameObject::Create("Splash" + std::to_string(i), &root->transform());
      // Pushed in the same order as the turtles, so index 0 is the grandfather's splash.
      step->dropEffectSwfClips.push_back(splash->AddComponent<eng::VectorClip>());
      splash->SetActive(false);
    }
    eng::GameObject* tutorial = eng::GameObject::Create("Tutorial", &root->transform());
    // Covers x 4 to 6 and y 2 to 4, clear of the queue at y 0, so presses on turtles do not
    // dismiss it.
    tutorial->transform().set_position({5, 3, 0});
    tutorial->AddComponent<eng::BoxCollider2D>(eng::Vec2{2, 2});
    step->tutorialObj = tutorial;
    step->tutorialUserInput = tutorial->AddComponent<nautilo::UserInput>();
    step->starObj = eng::GameObject::Create("Star", &root->transform());
    step->flyTargetTransform = &eng::GameObject::Create("Target", &root->transform())->transform();
    // Up and to the right of the queue, so a leap starts with a positive x velocity.
    step->flyTargetTransform->set_position({4, 3, 0});
    step->sceneTransferEffect = eng::GameObject::Create("Transfer", &root->transform());
    step->sceneTransferEffect->SetActive(false);
    step->camFollow = follow;
    // The template must exist before Load() below; it can be empty, since the tests look at the
    // mover's speed and not at its tiles.
    eng::Templates::Register(kWaveTile, [](eng::GameObject&) {});
    eng::GameObject* sea = eng::GameObject::Create("Waves", &root->transform());
    eng::GameObject* strip = eng::GameObject::Create("Strip", &sea->transform());
    step->waveBackgroundMover = sea->AddComponent<nautilo::BackGroundMover>();
    step->waveBackgroundMover->duplicateTargetObject =
        eng::Instantiate(*eng::Resources::Load<eng::Template>(kWaveTile), &strip->transform());
    step->complete = [this] {
      ++completes;
      completedAt = eng::Time::time();
    };
    step->Activate();
    Frames(1);
  }

  // The base destructor then sets the time scale to 1, so a test that ends in mid-flight does not
  // slow the next.
  ~TurtleJumpTest() override { eng::Templates::Unregister(kWaveTile); }

  TurtleJump& T(int i) const { return *step->turtles[static_cast<size_t>(i)]; }
  // Read afresh at the call, since turtles change places as the queue walks up.
  eng::Vec2 At(int i) const {
    const eng::Vec3 p = T(i).transform().position();
    return {p.x, p.y};
  }
  void StartPlay() {
    app().TapWorld({5, 3});
    Seconds(1.1f);
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(step->bGameStart);
  }
  // Holds turtle i for `hold` seconds, lets go, and waits for the landing.
  void Leap(int i, float hold) {
    // Turtle i has to be the one on turn, with play started and the walk over, or the press is
    // ignored.
    app().PressWorld(At(i));
    Seconds(hold);
    app().ReleaseWorld(At(i));
    Frames(1);
    ASSERT_TRUE(T(i).IsFly);
    ASSERT_TRUE(app().RunUntil([&] { return T(i).bDie; }, 30 * 10)) << "turtle " << i << " lands";
    landedAt = eng::Time::time();
  }

  eng::GameObject* root = nullptr;
  eng::GameObject* floor = nullptr;
  Turtle_Jump* step = nullptr;
  nautilo::CameraZoomIn* zoom = nullptr;
  nautilo::CameraFollowTarget* follow = nullptr;
  eng::Vec3 camOrigin{};
  int completes = 0;
  float completedAt = -1;
  float landedAt = -1;
};

TEST_F(TurtleJumpTest, TapsWaitForTheTutorialAndASecondAndOnlyTheTurtleOnTurnIsHeld) {
  EXPECT_EQ(played["turtle_nubo_jump"], 1);
  EXPECT_EQ(step->eCurTrutle, ECUR_TRUTLE::GRAND_FATHER);
  EXPECT_FALSE(step->starObj->activeSelf());
  EXPECT_FLOAT_EQ(step->waveBackgroundMover->currentMovementSpeed, 0) << "the sea waits for the tutorial";
  app().PressWorld(At(0));
  Frames(2);
  EXPECT_FALSE(T(0).IsClikedTurtle) << "the tutorial is still up";
  app().ReleaseWorld(At(0));
  Frames(1);
  app().TapWorld({5, 3});
  EXPECT_FALSE(step->tutorialObj->activeSelf());
  EXPECT_TRUE(step->starObj->activeSelf());
  Frames(1);
  EXPECT_GT(step->waveBackgroundMover->currentMovementSpeed, 0);
  // About 0.83 s after the tap; the nine frames that follow make 1.13 s and pass the one-second
  // wait.
  Seconds(0.8f);
  EXPECT_FALSE(step->bGameStart) << "a second after the tutorial";
  Seconds(0.3f);
  EXPECT_TRUE(step->bGameStart);
  app().PressWorld(At(1));
  Frames(2);
  EXPECT_FALSE(T(1).IsClikedTurtle) << "not the grandmother's turn";
  app().ReleaseWorld(At(1));
  Frames(1);
  EXPECT_FALSE(T(1).IsFly);
  app().PressWorld(At(0));
  Frames(1);
  EXPECT_TRUE(T(0).IsClikedTurtle);
  EXPECT_TRUE(T(0).guageSlider->gameObject().activeSelf());
  EXPECT_EQ(played["gauge"], 1);
}

TEST_F(TurtleJumpTest, TheGaugeFillsAtPointThreeASecondWrapsAndThePowerStaysInRange) {
  StartPlay();
  TurtleJump& t = T(0);
  app().PressWorld(At(0));
  Seconds(0.5f);
  // Half a second fills 0.15 at most, so the power is held at its lower bound.
  EXPECT_NEAR(t.CurPower, 0.3f, 1e-4f) << "a low gauge still gives the lowest power";
  Seconds(1.5f);
  // 2 s held: 0.6 added, the last 0.3 s of it still spreading in.
  const float two = t.guageSlider->Value();
  // 2 s at 0.3 a second is 0.6. What was added in the last 0.3 s, 0.09, may still be missing from
  // the shown value, so it lies between 0.49 and 0.62.
  EXPECT_GT(two, 0.6f - 0.3f * 0.3f - 0.02f);
  EXPECT_LT(two, 0.6f + 0.02f);
  EXPECT_NEAR(t.CurPower, two, 0.3f * kFrame) << "the power of this frame's gauge update";
  Seconds(1.0f);
  // Both readings lag by the same amount, so their difference is the plain rate over one second.
  EXPECT_NEAR(t.guageSlider->Value() - two, 0.3f, 0.02f);
  EXPECT_LT(zoom->GetComponent<eng::Camera>()->orthographicSize(), 5.0f) << "the stronger, the closer";
  // Full at about 3.6 s: it wraps to 0 and the power drops back.
  float lowest = 1;
  // Read frame by frame from 3 s to 4 s of holding, because the drop to 0 lies somewhere inside
  // and a single reading at the end would miss it.
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    lowest = std::min(lowest, t.guageSlider->Value());
  }
  EXPECT_LT(lowest, 0.05f);
  EXPECT_LT(t.guageSlider->Value(), 0.5f);
  EXPECT_GE(t.CurPower, 0.3f);
  EXPECT_LE(t.CurPower, 1.0f);
}

// A release in the frame of the press (before any gauge update) used to
// launch with power 0: no impulse, and a turtle that may never land.
TEST_F(TurtleJumpTest, AReleaseBeforeTheFirstGaugeUpdateStillLeapsAtTheLowestPower) {
  StartPlay();
  TurtleJump& t = T(0);
  // Called directly, since a press through the app would let frames, and so gauge updates, run in
  // between.
  t.ActiveGuageSlider();
  t.InactiveGuageSlider();
  ASSERT_TRUE(t.IsFly);
  const eng::Vec2 v = t.rigidbody->velocity();
  // An impulse changes speed by impulse over mass. The constant stands here because CurPower is
  // back at 0 by now.
  EXPECT_NEAR(v.Length(), TurtleJump::FMIN_POWER * t.fFlyPower / t.rigidbody->mass(), 0.5f);
  EXPECT_GT(v.x, 0) << "towards the target";
  EXPECT_FLOAT_EQ(t.CurPower, 0) << "the power is spent";
  EXPECT_FALSE(t.guageSlider->gameObject().activeSelf());
  EXPECT_FALSE(t.swfAnim->gameObject().activeSelf());
  EXPECT_TRUE(t.flyingTurtleAnim->gameObject().activeSelf());
}

TEST_F(TurtleJumpTest, AFlightRunsSlowFollowedSplashesAndTheQueueWalksUpTwoSecondsLater) {
  StartPlay();
  app().PressWorld(At(0));
  Seconds(1.5f);
  app().ReleaseWorld(At(0));
  Frames(1);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), Turtle_Jump::FLY_TIME_SCALE);
  EXPECT_TRUE(follow->following());
  EXPECT_EQ(played["fly"], 1);
  EXPECT_FLOAT_EQ(zoom->GetComponent<eng::Camera>()->orthographicSize(), 5.0f) << "the zoom is reset at launch";
  ASSERT_TRUE(app().RunUntil([&] { return T(0).bDie; }, 300));
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  EXPECT_FALSE(T(0).gameObject().activeSelf());
  EXPECT_EQ(played["waterin"], 1);
  eng::VectorClip& splash = *step->dropEffectSwfClips[0];
  EXPECT_TRUE(splash.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(splash.transform().position().y, Turtle_Jump::DROP_EFFECT_Y);
  Seconds(0.6f);
  EXPECT_FALSE(splash.gameObject().activeSelf());

  // 0.6 + 1.3 is 1.9 s after the landing; the 0.2 below makes 2.1 and passes the 2 s wait.
  Seconds(1.3f);
  EXPECT_FALSE(T(1).IsMove) << "two seconds after the landing";
  Seconds(0.2f);
  EXPECT_EQ(step->eCurTrutle, ECUR_TRUTLE::GRAND_MOTHER);
  EXPECT_TRUE(T(1).IsMove);
  EXPECT_TRUE(T(2).IsMove);
  EXPECT_NEAR(camOrigin.x, eng::Camera::main()->transform().position().x, 1e-4f) << "the follower reset";
  // While they walk, the grandmother takes no press.
  app().PressWorld(At(1));
  Frames(2);
  EXPECT_FALSE(T(1).IsClikedTurtle);
  app().ReleaseWorld(At(1));
  // The walk began about 2 s after the landing and takes 2 s; 2.1 s, two frames and 1.9 s come to
  // 4.07, just past its end.
  Seconds(1.9f);  // 2 units at 1 unit a second
  EXPECT_FALSE(T(1).IsMove);
  EXPECT_FALSE(T(2).IsMove);
  EXPECT_NEAR(T(1).OriginalPos.x, kPlaces[0].x, 1e-4f);
  EXPECT_NEAR(T(2).OriginalPos.x, kPlaces[1].x, 1e-4f);
  app().PressWorld(At(1));
  Frames(1);
  EXPECT_TRUE(T(1).IsClikedTurtle);
}

TEST_F(TurtleJumpTest, CloseupOnlyOnTheBabysFirstZoomStepsWhileTheBabyWalksAndTheEndThreeSecondsAfterItLands) {
  StartPlay();
  // Frame changes are announced by hand on the baby's clip, so the footstep is tested without
  // playing it.
  eng::VectorClip& babyClip = *T(2).gameObject().GetComponentInChildren<eng::VectorClip>(true);
  babyClip.currentFrameChanged.Invoke(Turtle_Jump::IBABY_PLAY_STEP_SOUND_FRAME);
  EXPECT_EQ(played["turtle_step"], 0) << "standing still: no footstep";
  Leap(0, 1.5f);
  EXPECT_EQ(played["closeup"], 0);
  Seconds(2.2f);
  ASSERT_TRUE(T(2).IsMove);
  babyClip.currentFrameChanged.Invoke(4);
  babyClip.currentFrameChanged.Invoke(Turtle_Jump::IBABY_PLAY_STEP_SOUND_FRAME);
  EXPECT_EQ(played["turtle_step"], 1);
  Seconds(2);
  Leap(1, 1.5f);
  EXPECT_EQ(played["closeup"], 0) << "the grandparents zoom without it";
  Seconds(2.2f + 2);
  ASSERT_FALSE(T(2).IsMove);
  app().PressWorld(At(2));
  Frames(1);
  ASSERT_TRUE(T(2).IsClikedTurtle);
  // After a second the gauge is about 0.3, under 0.5. At 2.5 s it is near 0.75 and the zoom has
  // begun; at 3 s it is near 0.9, still short of wrapping.
  Seconds(1.0f);
  EXPECT_EQ(played["closeup"], 0) << "at power 0.5 and below the view does not change yet";
  Seconds(1.5f);
  EXPECT_EQ(played["closeup"], 1);
  Seconds(0.5f);
  EXPECT_EQ(played["closeup"], 1) << "once";
  app().ReleaseWorld(At(2));
  Frames(1);
  ASSERT_TRUE(T(2).IsFly);
  ASSERT_TRUE(app().RunUntil([&] { return T(2).bDie; }, 300));
  landedAt = eng::Time::time();
  Seconds(1.9f);
  EXPECT_FALSE(step->sceneTransferEffect->activeSelf());
  Seconds(0.2f);
  EXPECT_TRUE(step->sceneTransferEffect->activeSelf());
  EXPECT_EQ(played["bubble"], 1);
  const eng::Vec3 cam = eng::Camera::main()->transform().position();
  EXPECT_FLOAT_EQ(cam.x, 0);
  EXPECT_FLOAT_EQ(cam.z, -10);
  ASSERT_TRUE(app().RunUntil([&] { return completes > 0; }, 60));
  EXPECT_NEAR(completedAt - landedAt, 3.0f, 2 * kFrame);
  // The transfer object shows 2 s after the landing and completion comes at 3 s, so 1.1 s more is
  // 4.1 s, past its 2 s on screen.
  Seconds(1.1f);
  EXPECT_FALSE(step->sceneTransferEffect->activeSelf()) << "hidden 2 s after it showed";
  EXPECT_EQ(completes, 1);
}

TEST_F(TurtleJumpTest, LeavingMidFlightPutsTheTimeScaleBack) {
  StartPlay();
  T(0).ActiveGuageSlider();
  T(0).InactiveGuageSlider();
  ASSERT_FLOAT_EQ(eng::Time::timeScale(), Turtle_Jump::FLY_TIME_SCALE);
  eng::World::Current().DestroyNow(root);
  // Checked before the fixture's destructor runs, which would set the scale to 1 anyway and hide a
  // failure.
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
}

// Without its water a turtle would fly forever: the scene must not start.
TEST_F(TurtleJumpTest, AStepWiredWithoutItsWaterOrTurtlesNamesWhatItLacks) {
  std::vector<std::string> missing;
  step->CollectMissingBindings(missing);
  // front() is evaluated when the check fails, so the empty list is not touched.
  EXPECT_TRUE(missing.empty()) << missing.front();
  T(1).floorCollider = nullptr;
  step->turtles.pop_back();
  // The names are added to the same list, empty until now; the baby is gone and the grandmother
  // lacks her water.
  step->CollectMissingBindings(missing);
  const auto has = [&](const std::string& name) {
    return std::find(missing.begin(), missing.end(), name) != missing.end();
  };
  // The name is matched as written, with a literal i and not the index.
  EXPECT_TRUE(has("turtles[i].floorCollider"));
  EXPECT_TRUE(has("turtles (three)"));
}

}  // namespace
}  // namespace turtle_test
