#pragma once
// A headless app on a small software-rendered screen, a main camera and
// helpers that place solid squares. 320x180 pixels with a camera of
// half-height 5: 18 pixels per world unit, world (0, 0) at pixel (160, 90).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "eng/render/camera.h"
#include "eng/render/sprite_renderer.h"
#include "eng/render/texture.h"
#include "eng/scene/game_object.h"
#include "support/headless/headless_app.h"

namespace render_test {

inline constexpr eng::Color32 kRed{255, 0, 0, 255};
inline constexpr eng::Color32 kGreen{0, 255, 0, 255};
inline constexpr eng::Color32 kBlue{0, 0, 255, 255};
inline constexpr eng::Color32 kWhite{255, 255, 255, 255};
inline constexpr eng::Color32 kBlack{0, 0, 0, 255};
inline constexpr eng::Color32 kSea{0, 64, 128, 255};

inline std::string Describe(eng::Color32 c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a) +
         ")";
}

// A square sprite `units` world units wide, of one colour, sampled by point.
inline std::shared_ptr<eng::Sprite> SolidSprite(eng::Color c, float units = 2.0f) {
  int px = static_cast<int>(units * 18);
  auto tex = eng::Texture::Solid(px, px, c, "solid");
  tex->filterMode = eng::FilterMode::Point;
  return eng::Sprite::Create(tex, {0.5f, 0.5f}, 18.0f);
}

class RenderTest : public ::testing::Test {
protected:
  explicit RenderTest(int w = 320, int h = 180, bool pixels = true) : app({w, h, pixels, {}}) {
    camObject = eng::GameObject::Create("Main Camera");
    camObject->tag = "MainCamera";
    camera = camObject->AddComponent<eng::Camera>();
    camera->backgroundColor = eng::Color::FromRgba8(kSea.r, kSea.g, kSea.b);
    camObject->transform().set_position({0, 0, -10});
  }

  eng::SpriteRenderer* Square(const std::string& name, eng::Vec2 at, eng::Color c, const std::string& layer = "Default",
                              int order = 0, eng::Transform* parent = nullptr, float units = 2.0f) {
    eng::GameObject* go = eng::GameObject::Create(name, parent);
    go->transform().set_position({at.x, at.y, 0});
    auto* r = go->AddComponent<eng::SpriteRenderer>();
    r->set_sprite(SolidSprite(c, units));
    r->set_sortingLayerName(layer);
    r->set_sortingOrder(order);
    return r;
  }

  // Renders one frame and reads the pixel under a world point.
  eng::Color32 PixelAtWorld(eng::Vec2 w) {
    eng::Vec3 s = camera->WorldToScreenPoint({w.x, w.y, 0});
    return app.ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  testing_support::HeadlessApp app;
  eng::GameObject* camObject = nullptr;
  eng::Camera* camera = nullptr;
};

#define EXPECT_COLOR(actual, expected) EXPECT_EQ(::render_test::Describe(actual), ::render_test::Describe(expected))

}  // namespace render_test
