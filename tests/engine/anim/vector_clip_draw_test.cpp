// What a clip draws: its current frame's parts where the JSON places them,
// in the clip's order, tinted; and on screen through the real render pass.
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "eng/anim/anim_tweens.h"
#include "eng/render/camera.h"
#include "eng/render/draw_list.h"
#include "eng/render/sprite_renderer.h"
#include "eng/tween/tweens.h"
#include "support/headless/headless_app.h"

namespace {

using eng::DrawList;
using eng::VectorClip;

void ExpectNear(eng::Vec2 got, eng::Vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4) << what;
}

class ClipDraw : public anim_test::AnimTest {
protected:
  DrawList list;
  ClipDraw() { list.Reset(200, 200, eng::Affine2{}); }  // target = world, to read vertices directly
};

TEST_F(ClipDraw, FramePlacesItsPartsWhereTheJsonSays) {
  auto clip = anim_test::ClipFromJson(R"({
    "frameCount": 2, "parts": { "fin": "128x128", "body": "64x64" },
    "layers": [
      { "part": "fin", "order": 1, "keys": [ { "f": 0, "x": 1, "y": 0.5, "rot": 90, "sx": 2, "alpha": 0.5 },
                                             { "f": 1, "x": 2, "rot": 0, "sx": 1 } ] },
      { "part": "body", "order": 0, "keys": [ { "f": 0 }, { "f": 1 } ] } ] })");
  eng::GameObject* go = eng::GameObject::Create("Fish");
  go->transform().set_localPosition({3, 0, 0});
  auto* ctrl = eng::AddClipPlayer(*go, clip);
  VectorClip* vc = ctrl->clip();
  vc->set_tint({1, 0, 0, 0.5f});

  vc->Draw(list, nullptr);
  ASSERT_EQ(list.vertices().size(), 8u);
  // Body first (order 0): a 0.5-unit square around the object.
  ExpectNear(list.vertices()[0].position, {2.75f, -0.25f}, "body bottom-left");
  ExpectNear(list.vertices()[2].position, {3.25f, 0.25f}, "body top-right");
  // Fin: scaled 2 along x, turned 90 degrees, at (1, 0.5) from the object.
  ExpectNear(list.vertices()[4].position, {4.5f, -0.5f}, "fin bottom-left");
  ExpectNear(list.vertices()[5].position, {4.5f, 1.5f}, "fin bottom-right");
  ExpectNear(list.vertices()[6].position, {3.5f, 1.5f}, "fin top-right");
  ExpectNear(list.vertices()[7].position, {3.5f, -0.5f}, "fin top-left");
  // Tint times the part's alpha.
  EXPECT_EQ(list.vertices()[0].color, (eng::Color32{255, 0, 0, 128}));
  EXPECT_EQ(list.vertices()[4].color, (eng::Color32{255, 0, 0, 64}));

  // The next frame moves the fin; the bounds follow the frame shown.
  ctrl->GotoAndStop(1);
  list.Reset(200, 200, eng::Affine2{});
  vc->Draw(list, nullptr);
  ASSERT_EQ(list.vertices().size(), 8u);
  ExpectNear(list.vertices()[4].position, {4.5f, 0.0f}, "fin at frame 1");
  ExpectNear(list.vertices()[6].position, {5.5f, 1.0f}, "fin at frame 1");
  eng::Bounds b;
  ASSERT_TRUE(vc->GetWorldBounds(b));
  EXPECT_NEAR(b.max().x, 5.5f, 1e-4);
  EXPECT_NEAR(b.min().x, 2.75f, 1e-4);

  // Fully transparent: nothing at all.
  vc->set_alpha(0);
  list.Reset(200, 200, eng::Affine2{});
  vc->Draw(list, nullptr);
  EXPECT_TRUE(list.empty());
}

TEST_F(ClipDraw, MissingPartsAndMissingAssetDrawWhatTheyCan) {
  auto clip = anim_test::ClipFromJson(R"({
    "frameCount": 1, "parts": { "body": "128x128", "eye": "no-such-sprite" },
    "layers": [ { "part": "body", "keys": [ { "f": 0 } ] }, { "part": "eye", "keys": [ { "f": 0 } ] } ] })");
  eng::GameObject* go = eng::GameObject::Create("Seal");
  auto* vc = go->AddComponent<VectorClip>();
  vc->Draw(list, nullptr);
  EXPECT_TRUE(list.empty());
  eng::Bounds b;
  EXPECT_FALSE(vc->GetWorldBounds(b));
  vc->set_clip(clip);
  vc->Draw(list, nullptr);
  EXPECT_EQ(list.vertices().size(), 4u);
}

TEST_F(ClipDraw, TintAndAlphaTweensUseTheGenericTween) {
  eng::InstallTweens(engine);
  eng::GameObject* go = eng::GameObject::Create("Crab");
  auto* ctrl = eng::AddClipPlayer(*go, anim_test::CountingClip(4));
  VectorClip* vc = ctrl->clip();
  eng::Tween::Fade(*vc, 0.0f, 1.0f).SetEase(eng::Ease::Linear);
  Frames(16);
  EXPECT_GT(vc->alpha(), 0.4f);
  EXPECT_LT(vc->alpha(), 0.6f);
  Frames(20);
  EXPECT_FLOAT_EQ(vc->alpha(), 0.0f);
  eng::Tween::Color(*vc, {0, 0, 1, 1}, 0.5f);
  Frames(20);
  EXPECT_EQ(vc->tint(), (eng::Color{0, 0, 1, 1}));
  // The tween ends silently with its clip.
  eng::Tween::Fade(*vc, 0.0f, 1.0f);
  eng::Destroy(go);
  Frames(40);
  EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
  eng::Tweens::Clear();
}

// Through the real render pass on the software renderer: the clip's part
// shows up on screen, at the sorting order it was given.
TEST(ClipOnScreen, PartIsDrawnWhereItsFramePutsIt) {
  testing_support::HeadlessOptions options;
  options.width = 320;
  options.height = 180;
  testing_support::HeadlessApp app(options);
  eng::GameObject* camGo = eng::GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  auto* cam = camGo->AddComponent<eng::Camera>();
  cam->set_orthographicSize(5);
  cam->backgroundColor = eng::Color::Black();
  camGo->transform().set_localPosition({0, 0, -10});

  // A 1x1-unit red square moving one unit right per frame.
  auto red = eng::Sprite::Create(eng::Texture::Solid(128, 128, {1, 0, 0, 1}, "red"));
  auto clip = eng::ParseClip(eng::json::Json::parse(R"({
      "frameRate": 30, "frameCount": 3, "parts": { "sq": "red" },
      "layers": [ { "part": "sq", "keys": [ { "f": 0, "x": -2 }, { "f": 2, "x": 2 } ] } ] })"),
                             "screen.clip.json", [&](const std::string&) { return red; });
  eng::GameObject* go = eng::GameObject::Create("Clip");
  auto* ctrl = eng::AddClipPlayer(*go, clip);
  // 180 px for 10 units: 18 px per unit; world (x, 0) is screen (160 + 18x, 90).
  app.RunFrames(1);
  EXPECT_EQ(app.ReadPixel(160 - 36, 90), (eng::Color32{255, 0, 0, 255}));
  EXPECT_EQ(app.ReadPixel(160, 90), (eng::Color32{0, 0, 0, 255}));
  ctrl->GotoAndStop(1);
  app.RunFrames(1);
  EXPECT_EQ(app.ReadPixel(160, 90), (eng::Color32{255, 0, 0, 255}));
  EXPECT_EQ(app.ReadPixel(160 - 36, 90), (eng::Color32{0, 0, 0, 255}));

  // A sprite in front by order hides it; lifting the clip's order shows it again.
  auto blue = eng::Sprite::Create(eng::Texture::Solid(128, 128, {0, 0, 1, 1}, "blue"));
  eng::GameObject* cover = eng::GameObject::Create("Cover");
  auto* sr = cover->AddComponent<eng::SpriteRenderer>();
  sr->set_sprite(blue);
  sr->set_sortingOrder(1);
  app.RunFrames(1);
  EXPECT_EQ(app.ReadPixel(160, 90), (eng::Color32{0, 0, 255, 255}));
  ctrl->clip()->set_sortingOrder(2);
  app.RunFrames(1);
  EXPECT_EQ(app.ReadPixel(160, 90), (eng::Color32{255, 0, 0, 255}));
}

}  // namespace
