// The main camera's boxing for every screen shape, its zoom and its follow,
// on the headless app's manual clock.
#include <gtest/gtest.h>

#include <cmath>

#include "effect_fixture.h"
#include "eng/render/camera.h"
#include "eng/scene/game_object.h"
#include "eng/scene/world.h"
#include "eng/ui/canvas.h"
#include "game/presentation/camera_controller.h"
#include "game/presentation/camera_follow_target.h"
#include "game/presentation/camera_zoom_in.h"
#include "game/presentation/canvas_camera_auto_setter.h"

namespace {

using nautilo::CameraController;
using Aspect = CameraController::ECameraAspectRatio;

class CameraTest : public effect_test::EffectTest {
protected:
  // A controller made on a screen of w x h, as the scene's camera gets it.
  CameraController& ControllerOn(int w, int h) {
    app().SetScreenSize(w, h);
    Frames(1);
    return *camera().gameObject().AddComponent<CameraController>();
  }
  void ExpectRect(eng::Rect got, eng::Rect want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
  }
};

TEST_F(CameraTest, BoxesThePictureToTheSceneRatioOnEveryScreenShape) {
  const struct {
    const char* screen;
    int w, h;
    Aspect aspect;
    eng::Rect viewport;
    eng::Vec2 world;
  } cases[] = {
      {"4:3 tablet, 16:9 scene: bars above and below",
       1024,
       768,
       Aspect::Aspect_16_9,
       {0, 0.125f, 1, 0.75f},
       {17.778f, 10}},
      {"4:3 tablet, device ratio: all of it", 1024, 768, Aspect::DeviceRatio, {0, 0, 1, 1}, {13.333f, 10}},
      {"16:9 phone, 16:9 scene: all of it", 1280, 720, Aspect::Aspect_16_9, {0, 0, 1, 1}, {17.778f, 10}},
      {"21:9 phone, 16:9 scene: bars left and right",
       1680,
       720,
       Aspect::Aspect_16_9,
       {0.11905f, 0, 0.7619f, 1},
       {17.778f, 10}},
      {"21:9 phone, device ratio: capped at 19.5:9",
       1680,
       720,
       Aspect::DeviceRatio,
       {0.03571f, 0, 0.92857f, 1},
       {21.667f, 10}},
      {"20:9 phone, device ratio", 1600, 720, Aspect::DeviceRatio, {0.0125f, 0, 0.975f, 1}, {21.667f, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    CameraController& controller = ControllerOn(c.w, c.h);
    auto* setter = eng::GameObject::Create("aspect")->AddComponent<nautilo::CameraAspectSetter>();
    setter->aspectRatio = c.aspect;
    Frames(90);  // 3 s: the ease is long settled
    ExpectRect(camera().rect(), c.viewport);
    EXPECT_NEAR(camera().visibleWorldSize().x, c.world.x, 0.05f);
    EXPECT_NEAR(camera().visibleWorldSize().y, c.world.y, 1e-4f);
    EXPECT_NEAR(controller.CameraSize().x, c.world.x, 0.01f);
    eng::Destroy(&setter->gameObject());
    eng::Destroy(&controller);
    camera().set_rect({0, 0, 1, 1});
    Frames(1);
  }
}

TEST_F(CameraTest, TheBoxEasesInAndNothingMovesWithoutAChoiceOrOnAMinimisedScreen) {
  CameraController& controller = ControllerOn(1024, 768);
  Frames(5);
  ExpectRect(camera().rect(), {0, 0, 1, 1});  // no SetAspectRatio: left as it was
  EXPECT_FLOAT_EQ(controller.ratio, 4.0f / 3.0f);

  controller.SetAspectRatio(3.0f);
  EXPECT_FLOAT_EQ(controller.targetRatio, 2.1666667f);
  controller.SetAspectRatio(Aspect::Aspect_16_9);
  Frames(1);
  // One frame of 1/30 s at speed 5 goes a sixth of the way.
  EXPECT_NEAR(controller.ratio, 4.0f / 3 + (16.0f / 9 - 4.0f / 3) / 6, 1e-4f);
  EXPECT_LT(camera().rect().height, 1.0f);
  EXPECT_GT(camera().rect().height, 0.9f);

  app().SetScreenSize(0, 0);
  Frames(1);  // the render phase publishes the new size at the end of the frame
  const eng::Rect before = camera().rect();
  Frames(3);
  ExpectRect(camera().rect(), before);
  EXPECT_TRUE(std::isfinite(controller.ratio));
  EXPECT_EQ(CameraController::DeviceRatio(), 1);
  app().SetScreenSize(1024, 768);
  Frames(90);
  ExpectRect(camera().rect(), {0, 0.125f, 1, 0.75f});
}

TEST_F(CameraTest, AnAnchoredBoxSitsAtItsSideOfAPartialViewport) {
  // The fit itself, away from the centred full-screen case.
  const eng::Rect r = CameraController::FitViewport(16.0f / 9, 4.0f / 3, {0.5f, 0, 0.5f, 1}, {0, 1});
  ExpectRect(r, {0.5f, 1 - 0.375f, 0.5f, 0.375f});
  const eng::Rect wide = CameraController::FitViewport(16.0f / 9, 21.0f / 9, {0, 0, 1, 0.5f}, {1, 0});
  ExpectRect(wide, {1 - 16.0f / 21 * 0.5f, 0, 16.0f / 21 * 0.5f, 0.5f});
}

TEST_F(CameraTest, ZoomFollowsThePowerBetweenTheMinimumAndTheStartAndReportsOnce) {
  auto* zoom = camera().gameObject().AddComponent<nautilo::CameraZoomIn>();
  int reported = 0;
  auto action = [&] { ++reported; };
  const struct {
    float value, maxValue, size;
    int reportedAfter;
  } steps[] = {
      {1, 2, 5, 0},           // 5 x 2 / 1 - 5 = 5: no zoom, nothing reported
      {1.6f, 2, 2.5f, 1},     // 1.25, kept at the minimum; the first change reports
      {1.2f, 2, 3.3333f, 1},  // a change again, never reported again
      {2, 2, 2.5f, 1},        // 0, kept at the minimum
      {0.5f, 2, 5, 1},        // 15, kept at the start size
  };
  for (const auto& s : steps) {
    zoom->ZoomIn(s.value, s.maxValue, action);
    EXPECT_NEAR(camera().orthographicSize(), s.size, 1e-3f) << s.value;
    EXPECT_EQ(reported, s.reportedAfter) << s.value;
  }
  zoom->ZoomIn(1.6f, 2, action);
  zoom->ResetZoom();
  EXPECT_EQ(camera().orthographicSize(), 5);

  zoom->FocusInAtTarget({2, -1});
  EXPECT_TRUE(camera().transform().position() == eng::Vec3(2, -1, -10));
  zoom->FocusOut();
  EXPECT_TRUE(camera().transform().position() == eng::Vec3(0, 0, -10));
}

TEST_F(CameraTest, FollowDriftsTowardTheTargetAndResetJumpsBack) {
  auto* follow = camera().gameObject().AddComponent<nautilo::CameraFollowTarget>();
  eng::GameObject* target = eng::GameObject::Create("turtle");
  target->transform().set_position({3, 0, 0});
  follow->FollowTarget(target->transform(), 3);
  Frames(1);
  // A tenth of the way in one 1/30 s frame at SmoothValue 3, on every axis.
  EXPECT_NEAR(camera().transform().position().x, 0.3f, 1e-4f);
  EXPECT_NEAR(camera().transform().position().z, -9.0f, 1e-4f);
  Frames(60);
  EXPECT_NEAR(camera().transform().position().x, 3, 0.01f);

  eng::Destroy(target);
  Frames(2);
  EXPECT_FALSE(follow->following()) << "a destroyed target ends the following";
  follow->Reset();
  EXPECT_TRUE(camera().transform().position() == eng::Vec3(0, 0, -10));
}

TEST_F(CameraTest, CanvasAutoSetterBindsTheMainCamera) {
  eng::GameObject* go = eng::GameObject::Create("canvas");
  auto* canvas = go->AddComponent<eng::Canvas>();
  go->AddComponent<nautilo::CanvasCameraAutoSetter>();
  EXPECT_EQ(canvas->worldCamera(), &camera());
}

}  // namespace
