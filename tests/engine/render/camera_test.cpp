// Cameras: boxing to the design aspect, viewport rectangles, world <-> screen
// conversions, the main camera, and a zero-size screen.
#include <cmath>

#include "render_fixture.h"

namespace render_test {
namespace {

using eng::Color;

struct BoxCase {
  const char* name;
  int w, h;
  // Expected pixel rect of the camera (origin bottom-left).
  float x, y, width, height;
};

class CameraBoxingTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(CameraBoxingTest, KeepsTheDesignFrameWithBlackBars) {
  const BoxCase& c = GetParam();
  testing_support::HeadlessApp app({c.w, c.h, true, {}});
  auto* go = eng::GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  auto* cam = go->AddComponent<eng::Camera>();
  cam->backgroundColor = Color::FromRgba8(kSea.r, kSea.g, kSea.b);
  cam->aspectMode = eng::CameraAspectMode::KeepDesignAspect;
  app.RunFrames(1);
  eng::Rect r = cam->pixelRect();
  EXPECT_FLOAT_EQ(r.x, c.x);
  EXPECT_FLOAT_EQ(r.y, c.y);
  EXPECT_FLOAT_EQ(r.width, c.width);
  EXPECT_FLOAT_EQ(r.height, c.height);
  // The visible world keeps the 16:9 frame: 10 units tall, 17.78 wide.
  EXPECT_NEAR(cam->visibleWorldSize().x, 160.0f / 9.0f, 0.05f);
  // Pixels: inside the rect the sea, just outside it black.
  int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
  int x1 = static_cast<int>(r.xMax()) - 1, y1 = static_cast<int>(r.yMax()) - 1;
  EXPECT_COLOR(app.ReadPixel(x0, y0), kSea);
  EXPECT_COLOR(app.ReadPixel(x1, y1), kSea);
  if (x0 > 0) {
    EXPECT_COLOR(app.ReadPixel(x0 - 1, y0), kBlack);
  }
  if (x1 < c.w - 1) {
    EXPECT_COLOR(app.ReadPixel(x1 + 1, y1), kBlack);
  }
  if (y0 > 0) {
    EXPECT_COLOR(app.ReadPixel(x0, y0 - 1), kBlack);
  }
  if (y1 < c.h - 1) {
    EXPECT_COLOR(app.ReadPixel(x1, y1 + 1), kBlack);
  }
}

INSTANTIATE_TEST_SUITE_P(Aspects, CameraBoxingTest,
                         ::testing::Values(BoxCase{"16x9", 320, 180, 0, 0, 320, 180},
                                           BoxCase{"4x3", 400, 300, 0, 38, 400, 225},
                                           BoxCase{"21x9", 420, 180, 50, 0, 320, 180}),
                         [](const ::testing::TestParamInfo<BoxCase>& p) { return std::string(p.param.name); });

class CameraTest : public RenderTest {};

TEST_F(CameraTest, ViewportRectDrawsOnlyItsPart) {
  // What the game's own boxing does: shrink the viewport rectangle.
  camera->set_rect({0, 0.125f, 1, 0.75f});
  Square("big", {0, 0}, Color(1, 0, 0), "Default", 0, nullptr, 40.0f);
  app.RunFrames(1);
  EXPECT_COLOR(app.ReadPixel(160, 90), kRed);
  EXPECT_COLOR(app.ReadPixel(160, 23), kRed);     // first row inside (22.5 rounds up)
  EXPECT_COLOR(app.ReadPixel(160, 21), kBlack);   // bar below
  EXPECT_COLOR(app.ReadPixel(160, 170), kBlack);  // bar above
}

TEST_F(CameraTest, WorldToScreenAndBackRoundTrip) {
  struct Setup {
    eng::Vec3 pos;
    float size;
    eng::Rect rect;
  };
  const Setup setups[] = {
      {{0, 0, -10}, 5, {0, 0, 1, 1}},
      {{3.5f, -2, -10}, 5, {0, 0, 1, 1}},
      {{-7, 4, -10}, 2.5f, {0.25f, 0.1f, 0.5f, 0.8f}},
  };
  const eng::Vec2 points[] = {{0, 0}, {1, 1}, {-8.8f, 4.9f}, {12.25f, -3.5f}};
  for (const Setup& s : setups) {
    camObject->transform().set_position(s.pos);
    camera->set_orthographicSize(s.size);
    camera->set_rect(s.rect);
    for (eng::Vec2 p : points) {
      eng::Vec3 screen = camera->WorldToScreenPoint({p.x, p.y, 0});
      eng::Vec3 back = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
      EXPECT_NEAR(back.x, p.x, 1e-3f);
      EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
    // The camera's position is the centre of its pixel rect.
    eng::Rect pr = camera->pixelRect();
    eng::Vec3 c = camera->WorldToScreenPoint(s.pos);
    EXPECT_NEAR(c.x, pr.center().x, 1e-3f);
    EXPECT_NEAR(c.y, pr.center().y, 1e-3f);
    // A ray starts at the world point under the pixel and looks into the scene.
    eng::Ray ray = camera->ScreenPointToRay({pr.x, pr.y, 0});
    EXPECT_NEAR(ray.origin.x, s.pos.x - s.size * camera->aspect(), 1e-3f);
    EXPECT_NEAR(ray.origin.y, s.pos.y - s.size, 1e-3f);
    EXPECT_EQ(ray.direction, (eng::Vec3{0, 0, 1}));
  }
}

TEST_F(CameraTest, ASpriteLandsWhereTheConversionSays) {
  camObject->transform().set_position({2, 1, -10});
  Square("dot", {4, -2}, Color(1, 1, 1), "Default", 0, nullptr, 1.0f);
  app.RunFrames(1);
  eng::Vec3 s = camera->WorldToScreenPoint({4, -2, 0});
  // 18 px per unit: the 1-unit square covers +-9 px around its centre.
  EXPECT_COLOR(app.ReadPixel(static_cast<int>(s.x) + 8, static_cast<int>(s.y) - 8), kWhite);
  EXPECT_COLOR(app.ReadPixel(static_cast<int>(s.x) + 10, static_cast<int>(s.y)), kSea);
  EXPECT_FLOAT_EQ(s.x, 160 + 2 * 18.0f);
  EXPECT_FLOAT_EQ(s.y, 90 - 3 * 18.0f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirst) {
  auto* other = eng::GameObject::Create("Other")->AddComponent<eng::Camera>();
  other->transform().SetAsFirstSibling();
  EXPECT_EQ(eng::Camera::main(), camera);
  camObject->tag = "Untagged";
  EXPECT_EQ(eng::Camera::main(), other);
  other->set_enabled(false);
  EXPECT_EQ(eng::Camera::main(), camera);
  camObject->SetActive(false);
  EXPECT_EQ(eng::Camera::main(), nullptr);
}

TEST_F(CameraTest, CamerasDrawByDepthEachInItsViewport) {
  camera->set_rect({0, 0, 0.5f, 1});
  auto* go = eng::GameObject::Create("Right");
  auto* right = go->AddComponent<eng::Camera>();
  right->set_rect({0.5f, 0, 0.5f, 1});
  right->backgroundColor = Color(0, 1, 0);
  right->depth = 1;
  go->transform().set_position({100, 0, -10});
  Square("left_only", {0, 0}, Color(1, 0, 0), "Default", 0, nullptr, 1.0f);
  app.RunFrames(1);
  EXPECT_COLOR(app.ReadPixel(80, 90), kRed);     // centre of the left camera
  EXPECT_COLOR(app.ReadPixel(240, 90), kGreen);  // the right camera sees only its colour
  EXPECT_EQ(eng::Camera::allCameras().front(), camera);
}

TEST_F(CameraTest, CullingMaskLeavesOtherLayersOut) {
  auto* r = Square("on_layer_5", {0, 0}, Color(1, 0, 0));
  r->gameObject().layer = 5;
  camera->cullingMask = ~(1u << 5);
  app.RunFrames(1);
  EXPECT_COLOR(PixelAtWorld({0, 0}), kSea);
  EXPECT_FALSE(r->isVisible());
  camera->cullingMask = 0xFFFFFFFFu;
  app.RunFrames(1);
  EXPECT_COLOR(PixelAtWorld({0, 0}), kRed);
  EXPECT_TRUE(r->isVisible());
}

TEST_F(CameraTest, ZeroSizeScreenIsSafe) {
  Square("s", {0, 0}, Color(1, 0, 0));
  app.RunFrames(1);
  app.SetScreenSize(0, 0);
  app.RunFrames(3);  // no drawing, no crash
  EXPECT_EQ(eng::Camera::screenWidth(), 0);
  eng::Vec3 w = camera->ScreenToWorldPoint({10, 10, 0});
  eng::Vec3 s = camera->WorldToScreenPoint({1, 1, 0});
  for (float v : {w.x, w.y, s.x, s.y, camera->aspect(), camera->visibleWorldSize().x}) EXPECT_TRUE(std::isfinite(v));
  EXPECT_FLOAT_EQ(w.x, 0);  // a screen with no pixels maps to the camera position
  EXPECT_EQ(app.log().Errors(), 0) << app.log().Dump();
  app.SetScreenSize(320, 180);
  app.RunFrames(1);
  EXPECT_COLOR(PixelAtWorld({0, 0}), kRed);
}

TEST_F(CameraTest, NonPositiveSizeIsRefused) {
  camera->set_orthographicSize(0);
  camera->set_orthographicSize(-3);
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 5);
  EXPECT_EQ(app.log().Count(eng::LogLevel::Warning, "orthographicSize"), 2);
}

}  // namespace
}  // namespace render_test
