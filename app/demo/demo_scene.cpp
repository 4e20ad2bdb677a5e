/*
 * Builds a small sea scene in code and leaves its motion to three little components.
 * BuildDemoScene places the camera, backdrop, animals, porthole and seaweed once; after that Bob
 * moves the object it is attached to, and BubbleMaker turns presses into bubbles. Each bubble
 * carries a Bubble that ends its own life, so nothing here keeps a list of them.
 */
#include "app/demo/demo_scene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/common/scene_art.h"
#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/core/time.h"
#include "eng/input/input.h"
#include "eng/render/camera.h"
#include "eng/render/sorting_group.h"
#include "eng/render/sprite_mask.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/contain.h"
#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"
#include "eng/scene/world.h"

namespace nautilo {

namespace {

using content::Place;
using content::SpriteOr;

using eng::Color;
using eng::Vec2;
using eng::Vec3;

// Starts from an opaque white square and clears the alpha outside the circle, so callers give the
// disc its colour with set_color. Disc(96, 128) is 192 pixels wide, or 1.5 world units.
std::shared_ptr<eng::Sprite> Disc(int radiusPx, float pixelsPerUnit) {
  int n = radiusPx * 2;
  std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4, 255);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // The half pixel measures from pixel centres and keeps the disc symmetric: at radius 96 the
      // first column lies at -95.5 and the last at 95.5.
      float dx = x + 0.5f - radiusPx, dy = y + 0.5f - radiusPx;
      px[(static_cast<size_t>(y) * n + x) * 4 + 3] = dx * dx + dy * dy <= float(radiusPx * radiusPx) ? 255 : 0;
    }
  return eng::Sprite::Create(eng::Texture::FromRgba(n, n, px, "disc"), {0.5f, 0.5f}, pixelsPerUnit);
}

// Drifts on a slow figure of eight around where it started.
class Bob : public eng::Component {
public:
  float amplitude = 0.25f, speed = 1.0f, phase = 0;
protected:
  // Update writes an absolute local position from this origin, so a move made by other code later
  // is overwritten on the next frame.
  void Start() override { origin_ = transform().localPosition(); }
  void Update() override {
    float t = eng::Time::time() * speed + phase;
    // The vertical sine runs twice as fast as the horizontal one, which closes the eight. An
    // amplitude of 0.25 gives 0.5 units to each side and 0.25 up and down.
    transform().set_localPosition(origin_ + Vec3{std::sin(t) * amplitude * 2, std::sin(t * 2) * amplitude, 0});
  }
private:
  Vec3 origin_;
};

// A bubble that rises and fades, then removes itself.
class Bubble : public eng::Component {
protected:
  void Update() override {
    age_ += eng::Time::deltaTime();
    transform().Translate({0, eng::Time::deltaTime() * 1.5f, 0});
    // Alpha falls evenly, to 0.75 after half a second; the clamp covers the last frame, where the
    // age can pass 2.
    if (auto* r = GetComponent<eng::SpriteRenderer>()) r->set_color(Color(1, 1, 1, std::max(0.0f, 1 - age_ / 2)));
    if (age_ >= 2) eng::Destroy(&gameObject());
  }
private:
  float age_ = 0;
};

// Blows a bubble wherever a finger (or the mouse) goes down.
class BubbleMaker : public eng::Component {
public:
  std::shared_ptr<eng::Sprite> bubble;
protected:
  void Update() override {
    std::vector<Vec2> presses;
    for (const eng::Touch& t : eng::Input::touches())
      if (t.phase == eng::TouchPhase::Began) presses.push_back(t.position);
    if (eng::Input::GetMouseButtonDown(0)) presses.push_back(eng::Input::mousePosition().xy());
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    for (Vec2 p : presses) {
      Vec3 w = cam->ScreenToWorldPoint({p.x, p.y, 0});
      auto* r = Place("Bubble", bubble, {w.x, w.y, 0}, "Effect", 0);
      r->gameObject().AddComponent<Bubble>();
    }
  }
};

}  // namespace

void BuildDemoScene() {
  content::MakeSeaCamera();
  content::PlaceSeaBackdrop();

  // The nine chapter animals playing their idle clips, in the lobby's order.
  struct Guest {
    const char* clip;
    Vec3 at;
  };
  const Guest guests[] = {
      {"Clips/Animals/Whale/idle", {-6.2f, 1.9f, 0}},    {"Clips/Animals/Shark/idle", {-2.6f, 2.4f, 0}},
      {"Clips/Animals/Crab/idle", {5.6f, -2.6f, 0}},     {"Clips/Animals/Turtle/idle", {2.4f, -2.7f, 0}},
      {"Clips/Animals/Fish/idle", {-5.6f, -1.2f, 0}},    {"Clips/Animals/Blowfish/idle", {6.0f, 2.2f, 0}},
      {"Clips/Animals/Seal/idle", {-1.6f, -2.3f, 0}},    {"Clips/Animals/Penguin/idle", {-7.4f, -2.4f, 0}},
      {"Clips/Animals/Submarine/idle", {2.8f, 2.5f, 0}},
  };
  int order = 0;
  for (const Guest& g : guests) {
    eng::VectorClipController* player = content::PlaceClip(g.clip, g.clip, g.at, 0.6f, "Character", order++);
    if (!player) continue;  // not baked yet: the scene goes on without it
    eng::GameObject* go = &player->gameObject();
    auto* bob = go->AddComponent<Bob>();
    bob->amplitude = 0.08f;
    bob->speed = 0.5f;
    // The placing call has already raised order, so the first animal has sorting order 0 and phase
    // 1. The different phases keep the animals from bobbing in step.
    bob->phase = static_cast<float>(order);
  }

  // A porthole: a fish swims behind a round sprite mask.
  eng::GameObject* porthole = eng::GameObject::Create("Porthole");
  porthole->transform().set_position({0, 0.4f, 0});
  porthole->AddComponent<eng::SpriteMask>()->sprite = Disc(96, 128.0f);
  // The rim's radius is 104 / 128 = 0.8125 units and the water over it has 0.75, which leaves a
  // ring 0.0625 wide.
  Place("PortholeRim", Disc(104, 128.0f), {0, 0, 0}, "Foreground", 0, &porthole->transform())
      ->set_color(Color::FromRgba8(0xFF, 0xCE, 0x3A));
  Place("PortholeWater", Disc(96, 128.0f), {0, 0, 0}, "Foreground", 1, &porthole->transform())
      ->set_color(Color::FromRgba8(0x12, 0x66, 0xB0));
  auto* fish = Place("Fish", SpriteOr("Art/Animals/Fish/body", Color::FromRgba8(0xFF, 0xB6, 0x27), {1.4f, 0.9f}),
                     {0, 0, 0}, "Foreground", 2, &porthole->transform());
  // The fish swings 1 unit to each side, past the mask's radius of 0.75, so without this it would
  // show outside the porthole.
  fish->set_maskInteraction(eng::SpriteMaskInteraction::VisibleInsideMask);
  auto* fb = fish->gameObject().AddComponent<Bob>();
  fb->amplitude = 0.5f;
  fb->speed = 1.5f;

  content::PlaceSeaweed();

  eng::GameObject* input = eng::GameObject::Create("BubbleMaker");
  input->AddComponent<BubbleMaker>()->bubble =
      SpriteOr("Art/Effects/bubble", Color::FromRgba8(0xD9, 0xF4, 0xFF), {0.6f, 0.6f});
}

}  // namespace nautilo
