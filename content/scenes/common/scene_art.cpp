/*
 * Loads baked art and puts it into the scene as sprites or clips on a chosen sorting layer and
 * order. Loads run inside a containment call and leave a null pointer when nothing arrives; each
 * helper then picks its own answer, which is a coloured quad, a warning with null, or no object at
 * all. The sea camera and backdrop functions build on the same placing helpers and share one
 * frame, 10 units tall and centred on the origin.
 */
#include "content/scenes/common/scene_art.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/core/log.h"
#include "eng/render/texture.h"
#include "eng/scene/contain.h"
#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"

namespace nautilo::content {

std::shared_ptr<eng::Sprite> SpriteOr(const std::string& path, eng::Color fallback, eng::Vec2 size, eng::Vec2 pivot) {
  std::shared_ptr<eng::Sprite> s;
  eng::Contain("loading a scene sprite", std::string_view(path),
               [&] { s = eng::Resources::LoadOrNull<eng::Sprite>(path); });
  if (s) return s;
  // At 32 pixels per unit, a size of {24, 2.5} gives a 768 x 80 texture, which the sprite's own 32
  // turns back into 24 x 2.5 units. The lower bound of 1 keeps a side shorter than 1/32 unit from
  // becoming zero pixels.
  int w = std::max(1, static_cast<int>(size.x * 32)), h = std::max(1, static_cast<int>(size.y * 32));
  return eng::Sprite::Create(eng::Texture::Solid(w, h, fallback, path), pivot, 32.0f);
}

eng::SpriteRenderer* Place(const std::string& name, std::shared_ptr<eng::Sprite> sprite, eng::Vec3 at,
                           const char* layer, int order, eng::Transform* parent) {
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  // With a parent the position is local to it; without one it is a world position.
  if (parent) go->transform().set_localPosition(at);
  else go->transform().set_position(at);
  auto* r = go->AddComponent<eng::SpriteRenderer>();
  r->set_sprite(std::move(sprite));
  r->set_sortingLayerName(layer);
  r->set_sortingOrder(order);
  return r;
}

// The null result can go straight to AddClipChild, which still makes its object, so a builder can
// go on wiring a chapter whose clips are absent.
std::shared_ptr<eng::ClipAsset> ChapterClipOrNull(const std::string& path, const std::string& chapter) {
  std::shared_ptr<eng::ClipAsset> asset;
  eng::Contain("loading a " + chapter + " clip", std::string_view(path),
               [&] { asset = eng::Resources::LoadOrNull<eng::ClipAsset>(path); });
  if (!asset) eng::Log::Warning(chapter + " scenes: clip \"" + path + "\" is not baked");
  return asset;
}

eng::VectorClipController* AddClipChild(const std::string& name, eng::Transform& parent,
                                        std::shared_ptr<eng::ClipAsset> clip, eng::Vec3 at, eng::Vec3 scale,
                                        const char* layer, int order, bool loop) {
  eng::GameObject* go = eng::GameObject::Create(name, &parent);
  go->transform().set_localPosition(at);
  go->transform().set_localScale(scale);
  eng::VectorClipController* player = eng::AddClipPlayer(*go, std::move(clip));
  // Starting is left to the player, unlike PlaceClip, which calls Play at once. That suits
  // children built under an object that is still inactive.
  player->autoPlay = true;
  player->set_loopMode(loop ? eng::ClipLoopMode::Loop : eng::ClipLoopMode::Once);
  if (auto* drawn = go->GetComponent<eng::VectorClip>()) {
    drawn->set_sortingLayerName(layer);
    drawn->set_sortingOrder(order);
  }
  return player;
}

eng::VectorClipController* PlaceClip(const std::string& name, const std::string& clipPath, eng::Vec3 at, float scale,
                                     const char* layer, int order, eng::Transform* parent) {
  std::shared_ptr<eng::ClipAsset> asset;
  eng::Contain("loading a scene clip", std::string_view(clipPath),
               [&] { asset = eng::Resources::LoadOrNull<eng::ClipAsset>(clipPath); });
  // Checked before the object is created, so a missing clip leaves no empty object behind. Callers
  // must test the result before using it.
  if (!asset) {
    eng::Log::Warning("scene art: clip \"" + clipPath + "\" is not baked; \"" + name + "\" is left out");
    return nullptr;
  }
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  if (parent) go->transform().set_localPosition(at);
  else go->transform().set_position(at);
  // Only x and y are scaled; z stays 1.
  go->transform().set_localScale({scale, scale, 1});
  eng::VectorClipController* player = eng::AddClipPlayer(*go, asset);
  player->set_loopMode(eng::ClipLoopMode::Loop);
  player->Play();
  if (auto* clip = go->GetComponent<eng::VectorClip>()) {
    clip->set_sortingLayerName(layer);
    clip->set_sortingOrder(order);
  }
  return player;
}

eng::Camera* MakeSeaCamera() {
  eng::GameObject* camGo = eng::GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  // Backdrop art lies at z = 0, so the camera stands 10 units back from it.
  camGo->transform().set_position({0, 0, -10});
  auto* cam = camGo->AddComponent<eng::Camera>();
  cam->backgroundColor = eng::Color::FromRgba8(0x1F, 0x86, 0xD1);
  cam->aspectMode = eng::CameraAspectMode::KeepDesignAspect;
  return cam;
}

// All three strips stand on y = -5, the bottom edge of a 10-unit view centred on 0, and rise from
// there because of their bottom pivot. The sizes given shape only the fallback quads: water
// reaches y = 5, the reef y = 0 and the sand y = -2.5.
void PlaceSeaBackdrop() {
  using eng::Color;
  // Baked at 128 px per unit, pivot at the bottom centre.
  Place("FarWater", SpriteOr("Art/Backgrounds/far_water", Color::FromRgba8(0x4D, 0xB4, 0xF2), {24, 10}, {0.5f, 0}),
        {0, -5, 0}, "Background", 0);
  Place("Reef", SpriteOr("Art/Backgrounds/mid_reef", Color::FromRgba8(0xFF, 0x9F, 0xB2), {24, 5}, {0.5f, 0}),
        {0, -5, 0}, "Middleground", 0);
  // Shares the reef's layer, so the higher order is what draws the sand over the reef's foot.
  Place("Sand", SpriteOr("Art/Backgrounds/sand_floor", Color::FromRgba8(0xF6, 0xD9, 0xA0), {24, 2.5f}, {0.5f, 0}),
        {0, -5, 0}, "Middleground", 1);
}

// Uses the backdrop's baseline; the fallback strip covers y = -5 to -3.5.
void PlaceSeaweed() {
  Place("Seaweed",
        SpriteOr("Art/Backgrounds/near_seaweed", eng::Color::FromRgba8(0x3D, 0xBB, 0x6E), {24, 1.5f}, {0.5f, 0}),
        {0, -5, 0}, "Foreground", 5);
}

}  // namespace nautilo::content
