/*
 * Builds the pieces shared by the crab chapter's scenes: characters made of one clip child per
 * animation, the beach backdrop, and clips that wait to be played. The clip builders go through
 * PlaceClip and treat a null player as a missing clip, which they skip or pass on to the caller.
 * Characters are finished by an animator that gathers its clips when it is added, so the children
 * have to come first.
 */
#include "content/scenes/crab/crab_scene_parts.h"

#include <string>

#include "content/scenes/common/scene_art.h"
#include "eng/anim/vector_clip.h"
#include "eng/scene/game_object.h"
#include "game/presentation/swf_simple_animation.h"
#include "game/presentation/swf_simple_animator.h"

namespace nautilo::content {

namespace {

std::string Art(const char* name) { return std::string(kCrabArt) + name; }

}  // namespace

SwfSimpleAnimator* AddCrabCharacter(const std::string& name, eng::Vec3 at, float scale,
                                    std::initializer_list<CrabAnim> anims, const char* layer, int order,
                                    eng::Transform* parent) {
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  // Under a parent `at` is local; without one it is a world position.
  if (parent) go->transform().set_localPosition(at);
  else go->transform().set_position(at);
  bool first = true;
  for (const CrabAnim& anim : anims) {
    eng::VectorClipController* player = PlaceClip(anim.name, anim.clipPath, {}, scale, layer, order, &go->transform());
    // `first` stays true when a clip is skipped, so the next one that loads is shown instead: if
    // "walk" is missing, "slice" starts visible and playing.
    if (!player) continue;
    player->set_loopMode(anim.loop);
    player->gameObject().AddComponent<SwfSimpleAnimation>()->animName = anim.name;
    if (!first) {
      player->Stop();
      player->gameObject().SetActive(false);
    }
    first = false;
  }
  // Added last: its creation collects the animations under it.
  return go->AddComponent<SwfSimpleAnimator>();
}

void PlaceBeachSky() {
  Place("Sky", SpriteOr(Art("bg_sky"), eng::Color::FromRgba8(0xBD, 0xEB, 0xFF), {24, 10}, {0.5f, 0}), {0, -5, 0},
        "Background", 0);
}

void PlaceStillBeach() {
  Place("Clouds", SpriteOr(Art("bg_clouds"), eng::Color(1, 1, 1, 0), {24, 3.1f}, {0.5f, 0}), {0, 2.2f, 0}, "Background",
        1);
  Place("Waves", SpriteOr(Art("bg_waves"), eng::Color::FromRgba8(0x8E, 0xDC, 0xF9), {24, 2.3f}, {0.5f, 0}),
        {0, -0.2f, 0}, "Background", 2);
  Place("Sand", SpriteOr(Art("bg_sand"), eng::Color::FromRgba8(0xF6, 0xD9, 0xA0), {24, 5.5f}, {0.5f, 0}), {0, -5, 0},
        "Middleground", 0);
}

eng::VectorClipController* PlaceWaitingClip(const std::string& name, const std::string& clipPath, eng::Vec3 at,
                                            float scale, const char* layer, int order, eng::Transform* parent) {
  eng::VectorClipController* player = PlaceClip(name, clipPath, at, scale, layer, order, parent);
  // Callers must check for null before touching the player, as the tongs step does before it sets
  // FrontFoam to loop.
  if (!player) return nullptr;
  player->set_loopMode(eng::ClipLoopMode::Once);
  player->GotoAndStop(0);
  return player;
}

}  // namespace nautilo::content
