/*
 * Builds the penguin chapter's two scenes. The first plays the opening film and then a dress-up
 * game: bubbles cover the family, a panel offers three items, and each item has a drop area on its
 * own penguin. The second is a find game in which animals jump from ice holes and a gauge shows
 * the score, followed by the closing film. Steps are added in playing order. The builders only
 * create objects and fill in the step's fields; parts that appear later are left inactive for the
 * step to show. Both games read the family table, so its order and names matter throughout.
 */
#include "content/scenes/penguin/penguin_scenes.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "content/scenes/common/chapter_scene.h"
#include "content/scenes/common/scene_art.h"
#include "content/scenes/penguin/penguin_sounds.h"
#include "content/templates/widgets/ui_kit.h"
#include "eng/anim/clip_asset.h"
#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/core/log.h"
#include "eng/physics/physics.h"
#include "eng/render/sorting_group.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/contain.h"
#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/templates.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/slider.h"
#include "game/chapters/penguin/bubble_pop.h"
#include "game/chapters/penguin/penguin_arrange_game.h"
#include "game/chapters/penguin/penguin_find_game.h"
#include "game/input/drag_game_one_to_one.h"
#include "game/input/drag_item.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"
#include "game/input/user_input.h"
#include "game/presentation/guide_hand_click.h"
#include "game/presentation/smooth_slider.h"
#include "game/presentation/swf_clip_event.h"
#include "game/presentation/swf_simple_animation.h"
#include "game/presentation/swf_simple_animator.h"

namespace nautilo::content {

namespace {

constexpr const char* kArt = "Art/Chapters/Penguin/";
constexpr const char* kFilms = "Clips/Chapters/Penguin/";
constexpr const char* kPenguinClips = "Clips/Animals/Penguin/";
constexpr const char* kAnimalTemplate = "Penguin/Animal";

constexpr eng::Color kIceFallback = eng::Color::FromRgba8(0xF4, 0xFB, 0xFF);
constexpr eng::Color kBubbleFallback = eng::Color(0.85f, 0.95f, 1, 0.6f);

std::string Art(std::string_view name) { return std::string(kArt) + std::string(name); }

std::shared_ptr<eng::ClipAsset> ClipOrNull(const std::string& path) { return ChapterClipOrNull(path, "penguin"); }

// A clip player on a new object under `parent` at local `at`, playing from
// its first frame when it is first shown.
eng::VectorClipController* AddClip(const std::string& name, eng::Transform& parent, const std::string& path,
                                   eng::Vec3 at, const char* layer, int order, bool loop) {
  return AddClipChild(name, parent, ClipOrNull(path), at, {1, 1, 1}, layer, order, loop);
}

// An "idle" and a "finish" alternative under `object`, with its animator.
SwfSimpleAnimator* AddIdleAndFinish(eng::GameObject& object, const std::string& idleClip, const std::string& finishClip,
                                    int order) {
  // Both alternatives sit at the same spot with the same draw order, so just one may be active at
  // a time; idle starts shown and finish hidden. Both loop. The animator is added last, when its
  // two children already exist.
  for (const auto& [anim, path] : {std::pair{"idle", idleClip}, std::pair{"finish", finishClip}}) {
    eng::VectorClipController* player = AddClip(anim, object.transform(), path, {0, 0, 0}, "Character", order, true);
    player->gameObject().AddComponent<SwfSimpleAnimation>()->animName = anim;
    player->gameObject().SetActive(std::string_view(anim) == "idle");
  }
  return object.AddComponent<SwfSimpleAnimator>();
}

// Called by both scenes, so a change to the floe shows in the dress-up game and the find game
// alike.
void PlaceIce() {
  Place("Ice", SpriteOr("Art/Chapters/Penguin/bg_ice", kIceFallback, {24, 10}), {0, 0, 0}, "Background", 0);
}

// ---- the dress-up game ------------------------------------------------------------

// The family: where each stands (its clip's origin), its size, and the item
// it wears. Item i goes on penguin i. Kavi is the baby.
struct Member {
  const char* name;
  eng::Vec3 at;
  float scale;
  // Serves as object name, sprite name and clip prefix at once: "hat" leads to
  // Art/Chapters/Penguin/hat and to the clips hat_idle, hat_finish and hat_hint under
  // Clips/Animals/Penguin/. A new item needs all of these.
  const char* item;
};
// The index ties several lists together: kSlotY, kItemScale, the drop areas and the draw orders
// all follow this order. Adding a member means extending both of those arrays as well, since
// AddPanel indexes them up to kFamily.size().
constexpr std::array<Member, 3> kFamily{{{"Papa", {-5.2f, -1.5f, 0}, 1.0f, "hat"},
                                         {"Mama", {-1.6f, -1.6f, 0}, 0.9f, "scarf"},
                                         {"Kavi", {1.9f, -2.0f, 0}, 0.62f, "glasses"}}};
// A penguin's drop area in its own units: the whole bird and its hat, so a
// small hand that lands anywhere on it counts.
constexpr eng::Vec2 kPenguinDropSize{3.2f, 4.0f};
// Offset and size both scale with the bird. Across x, Papa's area runs from -6.8 to -3.6, Mama's
// from -3.04 to -0.16 and Kavi's from about 0.91 to 2.89, so no drop point belongs to two
// penguins. Recheck this when moving or enlarging one.
constexpr eng::Vec3 kPenguinDropAt{0, 0.4f, 0};

// The bubbles over the family (world), each about 2 units across.
constexpr std::array<eng::Vec2, 14> kBubbleSpots{{{-6.6f, 1.3f},
                                                  {-4.6f, 3.1f},
                                                  {-2.2f, 2.7f},
                                                  {0.2f, 3.2f},
                                                  {2.6f, 2.6f},
                                                  {-6.2f, 0.3f},
                                                  {-3.8f, 0.7f},
                                                  {-1.4f, 0.2f},
                                                  {1.0f, 0.6f},
                                                  {3.4f, 0.1f},
                                                  {-5.0f, -2.2f},
                                                  {-2.6f, -1.8f},
                                                  {-0.2f, -2.4f},
                                                  {2.2f, -2.0f}}};
// Larger than the look: a small finger near a bubble still pops it.
constexpr float kBubbleRadius = 1.35f;

// The clothes panel on the right; its slots from top to bottom (local).
constexpr eng::Vec3 kPanelAt{6.6f, 0, 0};
constexpr std::array<float, 3> kSlotY{2.73f, 0, -2.73f};
// One scale per item in family order: hat, scarf, glasses. It applies to the art alone, not to the
// area that can be gripped.
constexpr std::array<float, 3> kItemScale{0.78f, 0.72f, 0.95f};
constexpr eng::Vec2 kItemGripSize{2.8f, 2.8f};

// Needs at least one entry in looks, because the first sprite is used as the starting look.
void AddBubble(eng::Transform& root, int index, eng::Vec2 at, const std::vector<std::shared_ptr<eng::Sprite>>& looks) {
  eng::GameObject* go = eng::GameObject::Create("Bubble" + std::to_string(index), &root);
  go->transform().set_position(eng::Vec3(at, 0));
  auto* bubble = go->AddComponent<BubblePop>();
  bubble->randomSprites = looks;
  bubble->scaleMin = 0.9f;
  bubble->scaleMax = 1.15f;
  bubble->circleCollider = go->AddComponent<eng::CircleCollider2D>(kBubbleRadius);
  // The index doubles as draw order, giving overlapping bubbles a fixed stacking. The fourteen
  // looks take 0 to 13, and each pop is drawn at 20, above them all; more than twenty bubbles
  // would break that.
  Place("Look", looks.front(), {0, 0, 0}, "Effect", index, &go->transform());
  eng::VectorClipController* pop =
      AddClip("Pop", go->transform(), std::string(kFilms) + "bubble_pop", {0, 0, 0}, "Effect", 20, false);
  // The end of the pop takes the bubble away (and may show the panel).
  pop->gameObject().AddComponent<SwfClipEndEvent>()->onFrameReached.Add(
      [handle = eng::Handle<BubblePop>(bubble)] {
    // The callback goes through a handle, so an end event that arrives after the bubble has been
    // destroyed does nothing.
    if (BubblePop* b = handle.get()) b->PopAnimationEnded();
      },
      bubble);
  // The pop must start hidden: it plays from its first frame when first shown, so leaving it
  // active would run it, and its end event, at once.
  pop->gameObject().SetActive(false);
  bubble->popAnimation = &pop->gameObject();
}

// A penguin of the family, with its worn look and outline; returns its drop area.
eng::Collider2D* AddPenguin(PenguinArrangeGame& step, const Member& m, int index) {
  eng::GameObject* penguin = eng::GameObject::Create(m.name, &step.transform());
  penguin->transform().set_position(m.at);
  penguin->transform().set_localScale({m.scale, m.scale, 1});
  // Steps of four keep each penguin's parts together: Papa uses 10 for the body, 11 for the worn
  // item and 12 for the hint, Mama 14 to 16, Kavi 18 to 20. A later member therefore draws wholly
  // in front of an earlier one where they overlap.
  const int order = 10 + 4 * index;
  step.animalAnimators.emplace_back(
      AddIdleAndFinish(*penguin, std::string(kPenguinClips) + "idle", std::string(kPenguinClips) + "finish", order));
  const std::string item = m.item;
  // The worn look moves with the body: its own idle and dance, played in step.
  eng::GameObject* worn = eng::GameObject::Create(item, &penguin->transform());
  // Each penguin adds two animators, body first and worn item second, but one wearingItems entry.
  // For Mama, index 1, the animators are entries 2 and 3 while her scarf is wearingItems entry 1.
  step.animalAnimators.emplace_back(AddIdleAndFinish(*worn, std::string(kPenguinClips) + item + "_idle",
                                                     std::string(kPenguinClips) + item + "_finish", order + 1));
  step.wearingItems.emplace_back(worn);
  eng::VectorClipController* hint =
      AddClip(item + "_hint", penguin->transform(), std::string(kPenguinClips) + item + "_hint", {0, 0, 0}, "Character",
              order + 2, true);
  if (auto* clip = hint->gameObject().GetComponent<eng::VectorClip>()) {
    // Hidden through alpha while its object stays active, and the step receives the clip itself,
    // so changing that alpha is enough to make the hint visible.
    clip->set_alpha(0);
    step.hintList.emplace_back(clip);
  }
  // A child object carries the drop area, so its offset follows the penguin's position and scale
  // without shifting the body clip.
  eng::GameObject* spot = eng::GameObject::Create("Spot", &penguin->transform());
  spot->transform().set_localPosition(kPenguinDropAt);
  return spot->AddComponent<eng::BoxCollider2D>(kPenguinDropSize);
}

// Expects one drop area per family member, in family order. The panel is made inactive before the
// drag game is added, so the game first wakes with both of its lists filled, when the panel is
// shown.
void AddPanel(PenguinArrangeGame& step, const std::vector<eng::Collider2D*>& drops) {
  eng::GameObject* panel = eng::GameObject::Create("Panel", &step.transform());
  panel->SetActive(false);
  panel->transform().set_position(kPanelAt);
  Place("Board", SpriteOr("Art/Chapters/Penguin/panel", kCream, {3.4f, 8.6f}), {0, 0, 0}, "WorldUI", 0,
        &panel->transform());
  auto* game = panel->AddComponent<DragGame_OneToOne>();
  game->shufflePosition = true;
  for (size_t i = 0; i < kFamily.size(); ++i) {
    eng::GameObject* item = eng::GameObject::Create(kFamily[i].item, &panel->transform());
    item->transform().set_localPosition({0, kSlotY[i], 0});
    eng::SpriteRenderer* art = Place("Art", SpriteOr(Art(kFamily[i].item), kCoralOrange, {2.4f, 2.0f}), {0, 0, 0},
                                     "WorldUI", 0, &item->transform());
    // Scaling the art child and leaving the item at scale 1 keeps the grip box at its full 2.8 by
    // 2.8, however small the picture is.
    art->transform().set_localScale({kItemScale[i], kItemScale[i], 1});
    item->AddComponent<eng::BoxCollider2D>(kItemGripSize);
    // The group sorts the item as one unit at order 5, above the board at 0. The art's own order
    // of 0 counts only inside the group.
    auto* group = item->AddComponent<eng::SortingGroup>();
    group->set_sortingLayerName("WorldUI");
    group->set_sortingOrder(5);
    game->dragItems.emplace_back(item->AddComponent<DragItem>());
    // Pushed in the same pass as dragItems, so entry i of one list matches entry i of the other:
    // the hat with Papa's area, the scarf with Mama's, the glasses with Kavi's.
    game->successRanges.emplace_back(drops[i]);
  }
  step.dragPanel = panel;
  step.dragGame = game;
}

// Sparkles over the family while it dances.
eng::GameObject* AddFinishEffect(eng::Transform& root) {
  eng::GameObject* effect = eng::GameObject::Create("FinishEffect", &root);
  const std::array<eng::Vec3, 6> spots{
      {{-6.5f, 2.5f, 0}, {-3.5f, 3.4f, 0}, {-0.5f, 2.6f, 0}, {2.5f, 3.2f, 0}, {-5.0f, 0.2f, 0}, {3.6f, 0.8f, 0}}};
  int i = 0;
  for (eng::Vec3 at : spots) {
    eng::VectorClipController* sparkle =
        AddClip("Sparkle" + std::to_string(i++), effect->transform(), "Clips/Effects/sparkle", at, "Effect", 30, true);
    sparkle->transform().set_localScale({2.5f, 2.5f, 1});
  }
  // Switching off the parent hides all the sparkles together, so the step needs just this one
  // object to start or stop the effect.
  effect->SetActive(false);
  return effect;
}

void BuildArrangeStep(ChapterScene& scene) {
  auto* step = AddStep<PenguinArrangeGame>(scene, "PenguinArrangeGame");
  eng::Transform& root = step->transform();
  std::vector<eng::Collider2D*> drops;
  // The penguins come before the panel because AddPanel needs their colliders.
  for (size_t i = 0; i < kFamily.size(); ++i) drops.push_back(AddPenguin(*step, kFamily[i], static_cast<int>(i)));

  eng::GameObject* bubbles = eng::GameObject::Create("Bubbles", &root);
  step->bubbleRoot = &bubbles->transform();
  const std::vector<std::shared_ptr<eng::Sprite>> looks{
      SpriteOr("Art/Chapters/Penguin/bubble_blue", kBubbleFallback, {2, 2}),
      SpriteOr("Art/Chapters/Penguin/bubble_pink", kBubbleFallback, {2, 2})};
  for (size_t i = 0; i < kBubbleSpots.size(); ++i)
    AddBubble(bubbles->transform(), static_cast<int>(i), kBubbleSpots[i], looks);

  AddPanel(*step, drops);
  step->finishEffect = AddFinishEffect(root);
}

void BuildArrangeScene() {
  ChapterScene scene = BeginChapterScene();
  PlaceIce();
  AddPenguinArrangeSounds(*scene.audio);
  AddCutSceneStep(scene, "Penguin_Opening", std::string(kFilms) + "opening",
                  {{6, "penguin_hello"}, {62, "penguin_bubbles"}});
  BuildArrangeStep(scene);
}

// ---- the find game ------------------------------------------------------------------

// The ice holes along the front of the floe (world); the animals rise 3
// units above them.
constexpr std::array<eng::Vec3, 5> kHoles{
    {{-6.4f, -3.4f, 0}, {-3.2f, -3.4f, 0}, {0, -3.4f, 0}, {3.2f, -3.4f, 0}, {6.4f, -3.4f, 0}}};
// What jumps: Kavi (twice as likely as each other animal), the seal, the crab.
struct Kind {
  const char* clip;
  bool correct;
  float scale;
  eng::Vec2 touch;  // in the clip's own units, before its scale
};
constexpr std::array<Kind, 4> kKinds{{{"Clips/Animals/Penguin/idle", true, 0.8f, {3.6f, 3.8f}},
                                      {"Clips/Animals/Penguin/idle", true, 0.8f, {3.6f, 3.8f}},
                                      {"Clips/Animals/Seal/idle", false, 0.6f, {4.6f, 4.4f}},
                                      {"Clips/Animals/Crab/idle", false, 0.55f, {5.2f, 4.0f}}}};
// Both times also feed the spawner's lifeTime in BuildFindStep: 1.1 + 1.2 + 0.3 = 2.6. Changing
// one here keeps that margin of 0.3 intact.
constexpr float kJumpUp = 1.1f;
constexpr float kJumpDown = 1.2f;
constexpr float kMaxScore = 8;

void RegisterAnimalTemplate() {
  // The template outlives a single build of the scene, so entering the scene again must not
  // register it twice.
  if (eng::Templates::IsRegistered(kAnimalTemplate)) return;
  eng::Templates::Register(kAnimalTemplate, [](eng::GameObject& root) {
    root.AddComponent<InteractableObject>();
    // A starting size only; every kind brings its own colliderSize in animalProperties.
    root.AddComponent<eng::BoxCollider2D>(eng::Vec2{3, 3});
    root.AddComponent<UserInput>();
    // The step gives the clip its animal.
    eng::GameObject* look = eng::GameObject::Create("Look", &root.transform());
    // The player is created without a clip, since one template serves the penguin, the seal and
    // the crab. Auto-play and looping are set here, ahead of any clip.
    eng::VectorClipController* player = eng::AddClipPlayer(*look, nullptr);
    player->autoPlay = true;
    player->set_loopMode(eng::ClipLoopMode::Loop);
    if (auto* clip = look->GetComponent<eng::VectorClip>()) clip->set_sortingLayerName("Character");
  });
}

SmoothSlider* AddGauge(eng::RectTransform& ui) {
  eng::RectTransform* gauge = CreateRect("Gauge", ui, {0.5f, 1}, {0, -100}, {900, 110});
  AddImage(*CreateStretched("Frame", *gauge), "UI/Progress/bar_frame", kWhite)->raycastTarget = false;
  // The margins of 18 on each side leave 864 by 74 of the 900 by 110 gauge for the fill. The frame
  // is created first, so the fill draws over it.
  eng::RectTransform* area = CreateStretched("FillArea", *gauge, 18, 18, 18, 18);
  eng::RectTransform* fill = CreateStretched("Fill", *area);
  AddImage(*fill, "UI/Progress/bar_fill", kWhite)->raycastTarget = false;
  auto* slider = gauge->gameObject().AddComponent<eng::Slider>();
  slider->set_fillRect(fill);
  // A gauge, not a control: a finger on it moves nothing.
  slider->set_interactable(false);
  return gauge->gameObject().AddComponent<SmoothSlider>();
}

// Kavi peeks from the middle hole while a hand shows where to tap.
void AddTutorial(PenguinFindGame& step) {
  eng::GameObject* tutorial = eng::GameObject::Create("Tutorial", &step.transform());
  const eng::Vec3 hole = kHoles[2];
  // The middle hole is at (0, -3.4), which puts the tutorial at (0, -1.2). Kavi and the hand are
  // placed relative to that point, the hand ending up at (0.9, -1.8).
  tutorial->transform().set_position(hole + eng::Vec3{0, 2.2f, 0});
  eng::VectorClipController* kavi =
      AddClip("Kavi", tutorial->transform(), std::string(kPenguinClips) + "idle", {0, 0, 0}, "Character", 0, true);
  kavi->transform().set_localScale({0.8f, 0.8f, 1});
  eng::SpriteRenderer* hand =
      Place("Hand", SpriteOr("Art/Chapters/Penguin/tutorial_hand", kCream, {1.6f, 1.8f}, {0.45f, 0.95f}),
            {0.9f, -0.6f, 0}, "WorldUI", 0, &tutorial->transform());
  hand->transform().set_localPosition({0.9f, -0.6f, 0});
  auto* guide = tutorial->AddComponent<Guide_HandClick>();
  guide->icon = &hand->transform();
  // Covers x from -2.25 to 2.25 and y from -3.45 to 1.05, so a tap on the hand or near Kavi counts
  // as well as one on his body. The collider and the input component share the tutorial object.
  tutorial->AddComponent<eng::BoxCollider2D>(eng::Vec2{4.5f, 4.5f});
  step.tutorialInput = tutorial->AddComponent<UserInput>();
  tutorial->SetActive(false);
  step.tutorial = tutorial;
}

// The family dances on the ice once Kavi has been found often enough.
eng::GameObject* AddEnding(eng::Transform& root) {
  eng::GameObject* ending = eng::GameObject::Create("Ending", &root);
  for (const Member& m : kFamily) {
    eng::VectorClipController* dance = AddClip(m.name, ending->transform(), std::string(kPenguinClips) + "finish",
                                               m.at + eng::Vec3{1.6f, 0.6f, 0}, "Effect", 10, true);
    dance->transform().set_localScale({m.scale, m.scale, 1});
    // Parented to the dancer, the worn item takes over its place and scale, and order 11 keeps it
    // above the body at 10.
    AddClip(m.item, dance->transform(), std::string(kPenguinClips) + m.item + "_finish", {0, 0, 0}, "Effect", 11, true);
  }
  ending->SetActive(false);
  return ending;
}

void BuildFindStep(ChapterScene& scene) {
  // Must come first: the spawner below dereferences the template's prototype.
  RegisterAnimalTemplate();
  auto* step = AddStep<PenguinFindGame>(scene, "PenguinFindGame");
  eng::Transform& root = step->transform();
  for (eng::Vec3 hole : kHoles) {
    // The hole is split over two layers so that an animal, drawn on "Character", can rise between
    // the back and the front rim.
    Place("Hole", SpriteOr("Art/Chapters/Penguin/hole", kSeaBlue, {3, 1.25f}), hole, "Middleground", 0, &root);
    Place("HoleFront", SpriteOr("Art/Chapters/Penguin/hole_front", kWhite, {3, 0.8f}), hole + eng::Vec3{0, -0.3f, 0},
          "Foreground", 0, &root);
    step->genPositions.push_back(hole);
  }
  for (const Kind& k : kKinds) {
    // Clip and property are pushed in the same pass, and a missing clip still takes its slot as
    // null, so index i means the same kind in both lists.
    step->swfClips.push_back(ClipOrNull(k.clip));
    AnimalProperty property;
    property.correct = k.correct;
    property.scale = {k.scale, k.scale, 1};
    property.colliderSize = k.touch;
    step->animalProperties.push_back(property);
  }
  step->jumpUpTime = kJumpUp;
  step->jumpDownTime = kJumpDown;
  // With one point per score, eight scores take the count from 0 to the maximum.
  step->maxScore = kMaxScore;
  step->addScore = 1;

  auto* spawner = eng::GameObject::Create("Animals", &root)->AddComponent<InteractableObjectController>();
  spawner->SetInteractableObject(eng::Templates::Prototype(kAnimalTemplate)->GetComponent<InteractableObject>());
  spawner->genTime = 1.3f;
  spawner->deviation = 0.3f;
  // Longer than a jump: an animal is gone only once it has sunk back.
  spawner->lifeTime = kJumpUp + kJumpDown + 0.3f;
  step->genController = spawner;

  AddTutorial(*step);
  // The gauge hangs under the scene's UI, not under the step, so switching the step's object off
  // does not hide it.
  step->scoreUI = AddGauge(*scene.ui);
  step->endingAnimation = AddEnding(root);
}

void BuildFindScene() {
  ChapterScene scene = BeginChapterScene();
  PlaceIce();
  AddPenguinFindSounds(*scene.audio);
  BuildFindStep(scene);
  AddCutSceneStep(scene, "Penguin_Closing", std::string(kFilms) + "closing", {{8, "penguin_bye"}});
}

}  // namespace

// Each definition preloads the film its scene plays. The path must match the one given to
// AddCutSceneStep, or the preload fetches a different clip from the one shown.
void RegisterPenguinScenes() {
  if (!eng::SceneManager::IsRegistered(kPenguinArrangeScene))
    eng::SceneManager::Register(kPenguinArrangeScene, eng::SceneDefinition([] {
                                                        BuildArrangeScene();
                                                      }).Preload<eng::ClipAsset>(std::string(kFilms) + "opening"));
  if (!eng::SceneManager::IsRegistered(kPenguinFindScene))
    eng::SceneManager::Register(kPenguinFindScene, eng::SceneDefinition([] {
                                                     BuildFindScene();
                                                   }).Preload<eng::ClipAsset>(std::string(kFilms) + "closing"));
}

}  // namespace nautilo::content
