/*
 * Builds the adventure scene when the scene manager asks for it: a dive cut scene, the voyage and
 * the window, with the voyage entered in the step list a second time. The step objects are created
 * first, and then BuildSea, BuildVoyage and BuildWindow fill them with objects and wire those into
 * the steps' fields. One list of animal names drives the swimming animals, the panel icons and the
 * window animators, so the three stay in the same order and under the same names. Clips that
 * cannot be loaded leave an empty object behind, so the wiring still holds.
 */
#include "content/scenes/adventure/adventure_scene.h"

#include <memory>
#include <string>
#include <string_view>

#include "content/audio/keyed_sounds.h"
#include "content/scenes/adventure/adventure_sounds.h"
#include "content/scenes/common/chapter_scene.h"
#include "content/scenes/common/scene_art.h"
#include "eng/anim/clip_asset.h"
#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/core/log.h"
#include "eng/physics/physics.h"
#include "eng/scene/contain.h"
#include "eng/scene/resources.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/templates.h"
#include "eng/tween/tween.h"
#include "game/chapters/adventure/adventure_parts.h"
#include "game/chapters/adventure/adventure_submarine_game.h"
#include "game/chapters/adventure/adventure_window_cut_scene.h"
#include "game/presentation/background_mover.h"
#include "game/presentation/move_position.h"
#include "game/presentation/swf_clip_event.h"
#include "game/presentation/swf_simple_animation.h"
#include "game/presentation/swf_simple_animator.h"

namespace nautilo::content {

namespace {

using eng::Color;
using eng::Vec3;

constexpr const char* kArt = "Art/Chapters/Adventure/";
constexpr const char* kClips = "Clips/Chapters/Adventure/";

// Lobby folder of each animal (its clips and art).
std::string Folder(std::string_view animal) {
  std::string f(animal);
  // Needs a non-empty name that starts with a lowercase ASCII letter: for "crab", 'c' - 'a' is 2,
  // which gives 'C' and the folder "Crab".
  f[0] = static_cast<char>(f[0] - 'a' + 'A');
  return f;
}

// Icon sizes that fit a slot: the tall ones smaller.
float IconScale(std::string_view animal) {
  if (animal == "seal" || animal == "penguin") return 0.2f;
  if (animal == "blowfish" || animal == "fish") return 0.28f;
  return 0.25f;
}

// Drawn side-on facing right: mirrored to swim left, toward the submarine.
bool SideOn(std::string_view animal) {
  // Crab, seal and penguin are left out and keep their drawn direction.
  return animal == "whale" || animal == "shark" || animal == "turtle" || animal == "fish" || animal == "blowfish";
}

// An object `name` with the clip at `path` (if baked; `player` gets its
// controller), at local `at`, not playing. The object exists either way, so
// what the steps hold is always there.
eng::GameObject* ClipObject(const std::string& name, const std::string& path, Vec3 at, float scale, const char* layer,
                            int order, eng::Transform& parent, eng::VectorClipController** player = nullptr) {
  eng::GameObject* go = eng::GameObject::Create(name, &parent);
  go->transform().set_localPosition(at);
  go->transform().set_localScale({scale, scale, 1});
  // Stays null if the load does not get as far as assigning it, and the code then takes the same
  // way out as for a clip that is not baked.
  std::shared_ptr<eng::ClipAsset> asset;
  eng::Contain("loading an adventure clip", std::string_view(path),
               [&] { asset = eng::Resources::LoadOrNull<eng::ClipAsset>(path); });
  // Cleared before the early return below, so a caller can test its pointer whichever way this
  // ends.
  if (player) *player = nullptr;
  if (!asset) {
    eng::Log::Warning("adventure: clip \"" + path + "\" is not baked; \"" + name + "\" shows nothing");
    return go;
  }
  eng::VectorClipController* controller = eng::AddClipPlayer(*go, asset);
  if (auto* clip = go->GetComponent<eng::VectorClip>()) {
    clip->set_sortingLayerName(layer);
    clip->set_sortingOrder(order);
  }
  if (player) *player = controller;
  return go;
}

// The same, looping from the first time it is shown.
eng::GameObject* LoopingClip(const std::string& name, const std::string& path, Vec3 at, float scale, const char* layer,
                             int order, eng::Transform& parent) {
  eng::VectorClipController* player = nullptr;
  eng::GameObject* go = ClipObject(name, path, at, scale, layer, order, parent, &player);
  if (player) {
    // Without a clip there is no player to set up, and the object comes back empty but usable.
    player->set_loopMode(eng::ClipLoopMode::Loop);
    player->autoPlay = true;
  }
  return go;
}

// A scrolling strip of one 24-unit backdrop tile (the tile is a template
// instance: the mover copies it).
BackGroundMover* Strip(const std::string& name, const std::string& sprite, Color fallback, float height,
                       const char* layer, int order, float speed) {
  // The path is built from the name alone ("Adventure/Tile/Reef"), and the first registration
  // stays when the scene is built again. Two strips with different art therefore need different
  // names. The builder keeps `layer` as a bare pointer, so it has to outlive the registration, as
  // a string literal does.
  const std::string tilePath = "Adventure/Tile/" + name;
  if (!eng::Templates::IsRegistered(tilePath))
    eng::Templates::Register(tilePath, [sprite, fallback, height, layer, order](eng::GameObject& root) {
      auto* r = root.AddComponent<eng::SpriteRenderer>();
      r->set_sprite(SpriteOr(sprite, fallback, {24, height}, {0.5f, 0}));
      r->set_sortingLayerName(layer);
      r->set_sortingOrder(order);
    });
  eng::GameObject* strip = eng::GameObject::Create(name);
  // The tile's pivot is at its bottom middle, so the strip stands on y = -5; the reef, 5 high,
  // reaches up to y = 0.
  strip->transform().set_position({0, -5, 0});
  eng::GameObject* first = eng::Instantiate(*eng::Resources::Load<eng::Template>(tilePath), &strip->transform());
  auto* mover = strip->AddComponent<BackGroundMover>();
  mover->duplicateTargetObject = first;
  // Equal to the tile's width of 24, so copies meet edge to edge; change one and the other must
  // follow, or gaps or overlaps appear.
  mover->duplicateInterval = 24;
  mover->maxMovementSpeed = speed;
  mover->maxActiveObjectCount = 2;
  return mover;
}

// The strips get faster the nearer they are (reef 0.5, sand 0.9, seaweed 1.4), which gives the sea
// its depth. They are scene roots, not children of the voyage, so the voyage reaches them only
// through the fields set here.
void BuildSea(AdventureSubmarineGame& voyage) {
  Place("FarWater", SpriteOr("Art/Backgrounds/far_water", Color::FromRgba8(0x4D, 0xB4, 0xF2), {24, 10}, {0.5f, 0}),
        {0, -5, 0}, "Background", 0);
  voyage.backgroundMovers.push_back(
      Strip("Reef", "Art/Backgrounds/mid_reef", Color::FromRgba8(0xFF, 0x9F, 0xB2), 5, "Middleground", 0, 0.5f));
  voyage.backgroundMovers.push_back(
      Strip("Sand", "Art/Backgrounds/sand_floor", Color::FromRgba8(0xF6, 0xD9, 0xA0), 2.5f, "Middleground", 1, 0.9f));
  BackGroundMover* weed =
      Strip("Seaweed", "Art/Backgrounds/near_seaweed", Color::FromRgba8(0x3D, 0xBB, 0x6E), 1.5f, "Foreground", 5, 1.4f);
  voyage.backgroundMovers.push_back(weed);
  // The scrolling seaweed and the still one share art, height, position, layer and order, so
  // exchanging one for the other changes nothing but the motion.
  voyage.hideSeaweed = &weed->gameObject();
  // The finale's sea stands still: one tile that does not move.
  eng::SpriteRenderer* still =
      Place("StillSeaweed",
            SpriteOr("Art/Backgrounds/near_seaweed", Color::FromRgba8(0x3D, 0xBB, 0x6E), {24, 1.5f}, {0.5f, 0}),
            {0, -5, 0}, "Foreground", 5);
  // Hidden from the start, or both seaweeds would be drawn on top of each other.
  still->gameObject().SetActive(false);
  voyage.showSeaweed = &still->gameObject();
}

// Splits the submarine into a root that is moved, a Look with the pictures, and two objects with
// colliders. Grip and Meet hang on the root, so neither the bobbing nor the 0.75 scale of the Look
// touches their shapes.
Submarine* BuildSubmarine(eng::Transform& parent) {
  eng::GameObject* root = eng::GameObject::Create("Submarine", &parent);
  root->transform().set_localPosition({-4, -0.5f, 0});
  auto* sub = root->AddComponent<Submarine>();
  // The look bobs gently; the root is where the finger puts it.
  eng::GameObject* look = eng::GameObject::Create("Look", &root->transform());
  look->transform().set_localScale({0.75f, 0.75f, 1});
  // Goes up 0.12 in 1.2 seconds and back in another 1.2, without end.
  eng::Tween::LocalMove(look->transform(), {0, 0.12f, 0}, 1.2f)
      .SetEase(eng::Ease::InOutSine)
      .SetLoops(-1, eng::LoopType::Yoyo);
  LoopingClip("Hull", "Clips/Animals/Submarine/voyage", {}, 1, "Character", 10, look->transform());
  // Behind the hull, so the periscope rises out of it.
  eng::GameObject* scope =
      ClipObject("Scope", "Clips/Animals/Submarine/scope", {}, 1, "Character", 9, look->transform());
  // Added even when the scope clip is not baked, so the submarine's field always points at a
  // component.
  auto* scopeAnim = scope->AddComponent<SwfSimpleAnimation>();
  scopeAnim->animName = "scope";
  sub->submarineScope = scopeAnim;
  // The pivot lies near the right end of the picture, so the boost trails to the left of its
  // point, behind the hull (order 8 against 10). Under the Look's scale the point is -2.3 * 0.75 =
  // -1.725 from the root.
  eng::SpriteRenderer* boost = Place(
      "Boost", SpriteOr(std::string(kArt) + "boost", Color::FromRgba8(0xD9, 0xF4, 0xFF), {1.4f, 0.9f}, {0.95f, 0.5f}),
      {-2.3f, -0.1f, 0}, "Character", 8, &look->transform());
  sub->boost = &boost->gameObject();
  eng::GameObject* grip = eng::GameObject::Create("Grip", &root->transform());
  grip->AddComponent<eng::CircleCollider2D>(1.6f);
  sub->input = grip->AddComponent<UserInput>();
  // An object apart from Grip, so the box used for meeting animals is not part of the finger's
  // circle.
  eng::GameObject* meet = eng::GameObject::Create("Meet", &root->transform());
  sub->col = meet->AddComponent<eng::BoxCollider2D>(eng::Vec2{3.2f, 2.0f});
  return sub;
}

// Puts all animals under one root that carries the drift, so one mover serves whichever animal is
// shown. They are built hidden, in the order of kAdventureAnimals.
AnimalAppear* BuildAnimals(eng::Transform& parent) {
  eng::GameObject* root = eng::GameObject::Create("AnimalAppear", &parent);
  auto* appear = root->AddComponent<AnimalAppear>();
  auto* drift = root->AddComponent<MovePosition>();
  drift->speed = 1.5f;
  drift->direction = {-1, 0, 0};
  // Off until the step needs it; otherwise the root would drift away before an animal is shown.
  drift->set_enabled(false);
  appear->move = drift;
  // The drift runs from here to the Missed box, whose right edge is at -12.5 + 1.5 = -11: a way of
  // 22 units. That box is 14 high, so it covers the whole range from minY to maxY.
  appear->startX = 11;
  appear->minY = -2.4f;
  appear->maxY = 2.4f;
  for (std::string_view animal : kAdventureAnimals) {
    const std::string name(animal);
    eng::GameObject* go =
        LoopingClip(name, "Clips/Animals/" + Folder(animal) + "/idle", {}, 0.55f, "Character", 5, root->transform());
    // Replaces the scale set by LoopingClip, so the size 0.55 has to be changed in both places.
    if (SideOn(animal)) go->transform().set_localScale({-0.55f, 0.55f, 1});
    go->SetActive(false);
    appear->animalList.push_back(go);
  }
  // Found! A ring of stars that breathes around the animal just met.
  eng::SpriteRenderer* ring =
      Place("Found", SpriteOr(std::string(kArt) + "found_ring", Color::FromRgba8(0xFF, 0xE2, 0x7A), {3.4f, 3.4f}),
            {0, 0.2f, 0}, "Effect", 0, &root->transform());
  ring->gameObject().AddComponent<Wave>();
  ring->gameObject().SetActive(false);
  appear->guideUI = &ring->gameObject();
  return appear;
}

AdventurePanel* BuildPanel(eng::Transform& parent) {
  eng::SpriteRenderer* back =
      Place("Panel", SpriteOr(std::string(kArt) + "panel", Color::FromRgba8(0xFF, 0xF6, 0xE0), {11.2f, 1.5f}),
            {0, 4.15f, 0}, "WorldUI", 0, &parent);
  auto* panel = back->gameObject().AddComponent<AdventurePanel>();
  int i = 0;
  for (std::string_view animal : kAdventureAnimals) {
    const std::string name(animal);
    // Spreads eight icons evenly about the panel's middle: the first at -4.834, the last at -4.834
    // + 7 * 1.381 = 4.833. A ninth would land at 6.214, past the panel's half width of 5.6, so a
    // longer list needs a smaller step.
    const Vec3 at{-4.834f + 1.381f * static_cast<float>(i++), -0.35f, 0};
    const std::string clip = "Clips/Animals/" + Folder(animal) + "/idle";
    // Icons are the animal's idle pose held still: lit, and a shadow of it.
    const float scale = IconScale(animal);
    // Both icons stand on the same spot; the lit one has the higher order and covers the shadow
    // once it is shown. The shadow stays active throughout the building, the lit one is switched
    // off below.
    eng::GameObject* onGo = ClipObject(name + "_on", clip, at, scale, "WorldUI", 2, back->transform());
    eng::GameObject* offGo = ClipObject(name + "_off", clip, at, scale, "WorldUI", 1, back->transform());
    // There is no VectorClip to tint when the clip is not baked.
    if (auto* vc = offGo->GetComponent<eng::VectorClip>()) vc->set_tint(Color(0.16f, 0.26f, 0.4f, 0.45f));
    onGo->SetActive(false);
    panel->onIcons.push_back({name, onGo});
    panel->offIcons.push_back({name, offGo});
  }
  return panel;
}

// The order matters in one place: guideUI is taken from the animals, so BuildAnimals has to come
// before it. The voyage and the animals then share the same ring object.
void BuildVoyage(AdventureSubmarineGame& voyage) {
  eng::Transform& root = voyage.transform();
  voyage.meetDelayMin = 1.0f;
  voyage.meetDelayMax = 2.5f;
  voyage.submarine = BuildSubmarine(root);
  voyage.animalAppear = BuildAnimals(root);
  voyage.guideUI = voyage.animalAppear->guideUI;
  voyage.foundUI = BuildPanel(root);
  // Off the left edge: an animal that gets here drifted by unmet.
  eng::GameObject* fail = eng::GameObject::Create("Missed", &root);
  fail->transform().set_localPosition({-12.5f, 0, 0});
  voyage.failCollider = fail->AddComponent<eng::BoxCollider2D>(eng::Vec2{3, 14});
  eng::VectorClipController* finale = nullptr;
  eng::GameObject* finaleGo =
      ClipObject("Finale", std::string(kClips) + "finale", {0, 0, 0}, 1, "Character", 20, root, &finale);
  // The object is switched off just below, so the finale waits until the step shows it.
  if (finale) finale->autoPlay = true;
  finaleGo->SetActive(false);
  voyage.finishAnimation = finaleGo;
}

// Within the "CutScene" layer the animals have order 0, the wall 10 and the skip button 20, so an
// animal shows only where the wall's picture lets it through, and the button lies on top.
void BuildWindow(AdventureWindowCutScene& window) {
  eng::Transform& root = window.transform();
  Place("Wall", SpriteOr(std::string(kArt) + "window_wall", Color::FromRgba8(0x3F, 0xA0, 0xD6), {24, 10}), {0, 0, 0},
        "CutScene", 10, &root);
  // The callbacks below keep this handle rather than a pointer and test it on every call, so one
  // that comes after the window is gone does nothing.
  const eng::Handle<AdventureWindowCutScene> self(&window);
  for (std::string_view animal : kAdventureAnimals) {
    const std::string name(animal);
    eng::GameObject* go = eng::GameObject::Create(name, &root);
    go->transform().set_localPosition({0, -0.6f, 0});
    for (const char* state : AdventureWindowCutScene::animationNames) {
      eng::VectorClipController* clip = nullptr;
      eng::GameObject* stateGo =
          ClipObject(state, std::string(kClips) + name + "_" + state, {}, 1, "CutScene", 0, go->transform(), &clip);
      // The state's name serves as object name, as animName and as the end of the clip path
      // ("whale_state1"), so all three change together.
      stateGo->AddComponent<SwfSimpleAnimation>()->animName = state;
      stateGo->SetActive(false);
      // The hop lands with a boing, the twirl starts with a pop.
      const std::string_view s(state);
      // A state without a baked clip has no frames to wait for and gets no sound.
      if (clip && (s == "state1" || s == "state2")) {
        auto* event = stateGo->AddComponent<SwfClipEvent>();
        event->frame = s == "state1" ? 2 : 1;
        // Both keys must be on the scene's controller: "window_pop" comes from AddAdventureSounds,
        // "jump" is added in BuildAdventureScene.
        const std::string key = s == "state1" ? "jump" : "window_pop";
        event->onFrameReached.Add(
            [self, key] {
          if (AdventureWindowCutScene* w = self.get()) w->PlaySoundEffect(key);
            },
            event);
      }
    }
    // The animator is added last, when the state children and their animName are already in place.
    window.animals.push_back({name, go->AddComponent<SwfSimpleAnimator>()});
  }
  eng::GameObject* glass = eng::GameObject::Create("Glass", &root);
  glass->AddComponent<eng::CircleCollider2D>(4.2f);
  window.input = glass->AddComponent<UserInput>();
  eng::SpriteRenderer* skip =
      Place("Skip", SpriteOr(std::string(kArt) + "skip", Color::FromRgba8(0x58, 0xC2, 0x4A), {1.5f, 1.5f}),
            {7.4f, -3.6f, 0}, "CutScene", 20, &root);
  // A little wider than the picture (radius 0.9 against a half width of 0.75), so a near miss
  // still counts.
  skip->gameObject().AddComponent<eng::CircleCollider2D>(0.9f);
  auto* skipInput = skip->gameObject().AddComponent<UserInput>();
  skipInput->onPressed.Add([self](const UserInputEventData&) {
    if (AdventureWindowCutScene* w = self.get()) w->OnButtonSkip();
  });
  window.skip = &skip->gameObject();
}

void BuildAdventureScene() {
  ChapterScene scene = BeginChapterScene();
  AddAdventureSounds(*scene.audio);
  // The window's hop plays this key, which AddAdventureSounds does not add.
  AddSoundKey(*scene.audio, "jump", "Sound/Common/jump");

  // The dive: the submarine comes down into the sea, the music begins.
  AddCutSceneStep(scene, "Dive", std::string(kClips) + "dive", {{0, "bgm_adventure"}, {6, "window_pop"}});
  auto* voyage = AddStep<AdventureSubmarineGame>(scene, "Voyage");
  auto* window = AddStep<AdventureWindowCutScene>(scene, "Window");
  // Voyage, window, voyage again: the chain finds a completed step at its
  // first place in the list, so after the voyage comes the window, and after
  // the window the voyage; the voyage ends the scene itself in its finale.
  AppendStep(scene, voyage);
  // The steps are filled only now, after the list is complete; the second entry of the voyage is
  // the same object, so it is built once.
  BuildSea(*voyage);
  BuildVoyage(*voyage);
  BuildWindow(*window);
}

}  // namespace

void RegisterAdventureScene() {
  if (eng::SceneManager::IsRegistered(kAdventureSceneName)) return;
  // Only the builder is stored here; the objects are made when the scene is loaded.
  eng::SceneManager::Register(kAdventureSceneName, eng::SceneDefinition([] { BuildAdventureScene(); }));
}

}  // namespace nautilo::content
