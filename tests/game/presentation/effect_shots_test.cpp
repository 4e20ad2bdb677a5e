// Software-rendered screenshots of the three effects mid-play over the sea
// backdrop, with a crab under them (the effects must draw over the
// characters). Written to the build tree for people to look at; the test
// checks that each effect changed the picture where it plays, and only there.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "effect_fixture.h"
#include "eng/anim/clip_asset.h"
#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/render/sprite.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"
#include "game/presentation/effect_bling.h"
#include "game/presentation/effect_click.h"
#include "game/presentation/effect_twinkle.h"
#include "game/presentation/velmo_effect.h"

#ifndef NAUTILO_EFFECT_SHOTS_DIR
#define NAUTILO_EFFECT_SHOTS_DIR "effect_shots"
#endif

namespace {

using nautilo::VelmoEffect;

class EffectShots : public effect_test::EffectTest {
protected:
  EffectShots() : EffectTest(true) {
    camera().backgroundColor = eng::Color::FromRgba8(0x1F, 0x86, 0xD1);
    Backdrop("Art/Backgrounds/far_water", "Background", 0);
    Backdrop("Art/Backgrounds/mid_reef", "Middleground", 0);
    Backdrop("Art/Backgrounds/sand_floor", "Middleground", 1);
    auto crab = eng::Resources::LoadOrNull<eng::ClipAsset>("Clips/Animals/Crab/idle");
    if (crab) {
      eng::GameObject* go = eng::GameObject::Create("Crab");
      go->transform().set_position({0, -2.2f, 0});
      eng::VectorClipController* c = eng::AddClipPlayer(*go, crab);
      c->clip()->set_sortingLayerName("Character");
    }
    Frames(1);
    background_ = Shot("backdrop");
  }

  void Backdrop(const char* path, const char* layer, int order) {
    auto sprite = eng::Resources::LoadOrNull<eng::Sprite>(path);
    ASSERT_NE(sprite, nullptr) << path << " is not baked: build the nautilo_assets target";
    eng::GameObject* go = eng::GameObject::Create(path);
    go->transform().set_position({0, -5, 0});
    auto* r = go->AddComponent<eng::SpriteRenderer>();
    r->set_sprite(sprite);
    r->set_sortingLayerName(layer);
    r->set_sortingOrder(order);
  }

  std::string Shot(const std::string& name) {
    const std::filesystem::path file = std::filesystem::path(NAUTILO_EFFECT_SHOTS_DIR) / ("effect_" + name + ".png");
    EXPECT_TRUE(app().Screenshot(file.string())) << file;
    return file.string();
  }

  // Pixels (every 4th in x and y) inside the world box that differ from the
  // backdrop-only picture.
  int ChangedIn(eng::Vec2 worldMin, eng::Vec2 worldMax) {
    const eng::Vec2 a = app().ToScreen(worldMin), b = app().ToScreen(worldMax);
    int changed = 0;
    // Start on the grid RememberBackdrop kept.
    for (int y = static_cast<int>(a.y) / 4 * 4; y < static_cast<int>(b.y); y += 4)
      for (int x = static_cast<int>(a.x) / 4 * 4; x < static_cast<int>(b.x); x += 4)
        changed += !(app().ReadPixel(x, y) == before_.at(Key(x, y)));
    return changed;
  }
  // Keeps the backdrop's pixels of the boxes ChangedIn will read.
  void RememberBackdrop() {
    before_.clear();
    for (int y = 0; y < 720; y += 4)
      for (int x = 0; x < 1280; x += 4) before_[Key(x, y)] = app().ReadPixel(x, y);
  }
  static int Key(int x, int y) { return y * 2000 + x; }

  std::string background_;
  std::map<int, eng::Color32> before_;
};

TEST_F(EffectShots, EachEffectMidPlayDrawsOverTheSeaWhereItPlays) {
  RememberBackdrop();

  // Sparkles 0.25 s into a burst over the crab: most are on their way out.
  auto* bling = VelmoEffect::Instance()->ShowBling({0, -1.5f});
  eng::Handle<eng::GameObject> blingGo(&bling->gameObject());
  Seconds(0.25f);
  Shot("bling");
  EXPECT_GT(ChangedIn({-1.5f, -3}, {1.5f, 0}), 40) << "the burst shows around its centre";
  EXPECT_EQ(ChangedIn({4, 1}, {8, 4}), 0) << "and nowhere far from it";
  ASSERT_TRUE(app().RunUntil([&] { return !blingGo.get(); }, 30));
  Frames(1);

  // The splash under a finger, two frames in.
  auto* click = VelmoEffect::Instance()->ShowEffect({-5, 2});
  eng::Handle<eng::GameObject> clickGo(&click->gameObject());
  Frames(3);
  Shot("click");
  EXPECT_GT(ChangedIn({-6, 1}, {-4, 3}), 20);
  EXPECT_EQ(ChangedIn({4, -1}, {8, 4}), 0);  // clear of the crab, which keeps moving
  Frames(4);                                 // the last, faint picture: the ring fades out rather than vanishing
  Shot("click_end");
  ASSERT_TRUE(clickGo.get());
  EXPECT_GT(ChangedIn({-6.5f, 0.5f}, {-3.5f, 3.5f}), 0);
  ASSERT_TRUE(app().RunUntil([&] { return !clickGo.get(); }, 30));
  Frames(1);

  // The screen-wide twinkle one second in: a third of the field is out.
  auto* twinkle = VelmoEffect::Instance()->ShowTwinkleOnScreen();
  eng::Handle<eng::GameObject> twinkleGo(&twinkle->gameObject());
  Seconds(1.0f);
  Shot("twinkle");
  EXPECT_GT(ChangedIn({-8.5f, -4.5f}, {8.5f, 4.5f}), 200) << "twinkles all over the screen";
  ASSERT_TRUE(app().RunUntil([&] { return !twinkleGo.get(); }, 150));
}

}  // namespace
