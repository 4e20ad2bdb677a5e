#pragma once
// The widget fixture plus what effects and cameras need: the effect
// templates registered, the animation hooks installed and a main camera of
// half-height 5 at the origin (the game's camera).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "content/templates/effects/effect_templates.h"

#include "eng/anim/anim.h"
#include "eng/render/camera.h"
#include "eng/render/sprite.h"
#include "eng/render/texture.h"
#include "eng/scene/game_object.h"
#include "widget_fixture.h"

namespace effect_test {

// A small white sprite made in memory, named `name`.
inline std::shared_ptr<eng::Sprite> TestSprite(const std::string& name = {}) {
  const std::vector<uint8_t> pixels(4 * 4 * 4, 255);
  return eng::Sprite::Create(eng::Texture::FromRgba(4, 4, pixels), {0.5f, 0.5f}, 128, name);
}

class EffectTest : public widget_test::WidgetTest {
protected:
  explicit EffectTest(bool pixels = false) : WidgetTest(pixels) {
    eng::InstallAnimation(app().engine());
    nautilo::content::RegisterEffectTemplates();
    eng::GameObject* go = eng::GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform().set_position({0, 0, -10});
    camera_ = go->AddComponent<eng::Camera>();
    Frames(1);
  }

  eng::Camera& camera() { return *camera_; }
  // Runs frames until `seconds` of game time have passed (whole frames).
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / widget_test::kStep + 0.5f)); }

private:
  eng::Handle<eng::Camera> camera_;
};

}  // namespace effect_test
