/*
 * Assembles the fish chapter's three scenes from code: a hide-and-seek game after the opening
 * film, a catch game, and a jigsaw before the closing film. RegisterFishScenes registers two
 * object templates and then the scene builders, which fetch those templates' prototypes when they
 * run. Each builder begins a chapter scene, adds its sounds and the sea backdrop, then creates the
 * steps and wires objects into their public fields. Both find games end through a hidden bubble
 * clip whose stop calls the step's GameEnd.
 */
#include "content/scenes/fish/fish_scenes.h"

#include <memory>
#include <string>
#include <vector>

#include "content/scenes/common/chapter_scene.h"
#include "content/scenes/common/scene_art.h"
#include "content/scenes/fish/fish_jigsaw_cut.h"
#include "content/scenes/fish/fish_sounds.h"
#include "content/templates/widgets/ui_kit.h"
#include "eng/anim/clip_asset.h"
#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/physics/physics.h"
#include "eng/scene/resources.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/templates.h"
#include "eng/ui/image.h"
#include "eng/ui/slider.h"
#include "eng/ui/text.h"
#include "game/chapters/fish/fish_cut_scene01.h"
#include "game/chapters/fish/fish_find1.h"
#include "game/chapters/fish/fish_find2.h"
#include "game/chapters/fish/fish_move_path_spot.h"
#include "game/chapters/fish/fish_puzzle.h"
#include "game/chapters/fish/hidden_fish.h"
#include "game/chapters/fish/hidden_object.h"
#include "game/chapters/minigames/jigsaw_puzzle.h"
#include "game/chapters/minigames/jigsaw_puzzle_game.h"
#include "game/input/drag_game_one_to_one.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"
#include "game/input/user_input.h"
#include "game/presentation/score_text_ui.h"
#include "game/presentation/smooth_slider.h"

namespace nautilo::content {

namespace {

// Each name is a folder under Clips/Chapters/Fish/Family holding a "swim" clip, so a new look
// needs both an entry here and its clip.
const std::vector<std::string> kLooks = {"coral", "sky", "mint", "lilac", "lemon", "peach"};

// A fish a child must find is hit anywhere in this box, larger than its look.
constexpr eng::Vec2 kFishTouch{2.8f, 2.8f};
constexpr float kFishLookScale = 0.55f;

// Looks whose clip does not load are dropped, so the list can be shorter than kLooks, or empty,
// and an index into it need not match one in kLooks.
std::vector<std::shared_ptr<eng::ClipAsset>> FamilyLooks() {
  std::vector<std::shared_ptr<eng::ClipAsset>> looks;
  for (const std::string& look : kLooks)
    if (auto clip = eng::Resources::LoadOrNull<eng::ClipAsset>("Clips/Chapters/Fish/Family/" + look + "/swim"))
      looks.push_back(clip);
  return looks;
}

// A looping clip player on a new child, or a bare child when the clip is
// not baked (logic tests without assets).
eng::VectorClipController* ClipChild(eng::Transform& parent, const std::string& name, const std::string& clipPath,
                                     float scale, const char* layer, int order) {
  eng::GameObject* go = eng::GameObject::Create(name, &parent);
  // The scale stays on this child, so a collider on the parent is not shrunk with the art: Zuri
  // keeps a touch radius of 1.4 while her look is drawn at 0.7.
  go->transform().set_localScale({scale, scale, 1});
  auto* player = eng::AddClipPlayer(*go, eng::Resources::LoadOrNull<eng::ClipAsset>(clipPath));
  player->set_loopMode(eng::ClipLoopMode::Loop);
  if (auto* clip = go->GetComponent<eng::VectorClip>()) {
    clip->set_sortingLayerName(layer);
    clip->set_sortingOrder(order);
  }
  return player;
}

// Template for one fish to find. The root takes the touches and carries the HiddenFish logic; the
// clip player below it starts without an asset, since which look a fish wears is not fixed by the
// template.
void BuildHiddenFish(eng::GameObject& root) {
  root.AddComponent<eng::BoxCollider2D>(kFishTouch);
  root.AddComponent<UserInput>();
  root.AddComponent<HiddenFish>();
  eng::GameObject* look = eng::GameObject::Create("look", &root.transform());
  look->transform().set_localScale({kFishLookScale, kFishLookScale, 1});
  eng::AddClipPlayer(*look, nullptr)->set_loopMode(eng::ClipLoopMode::Loop);
  look->GetComponent<eng::VectorClip>()->set_sortingLayerName("Character");
}

// Template for one thing that crosses the sea in the catch game. It has both a clip child and a
// sprite child because the game is given two kinds of content: swimming fish as clips and trash as
// sprites. Neither child has content yet.
void BuildCrossingItem(eng::GameObject& root) {
  root.AddComponent<eng::BoxCollider2D>(eng::Vec2{1.6f, 1.2f});
  root.AddComponent<InteractableObject>();
  eng::GameObject* clip = eng::GameObject::Create("clip", &root.transform());
  clip->transform().set_localScale({0.5f, 0.5f, 1});
  eng::AddClipPlayer(*clip, nullptr)->set_loopMode(eng::ClipLoopMode::Loop);
  clip->GetComponent<eng::VectorClip>()->set_sortingLayerName("Character");
  eng::GameObject* sprite = eng::GameObject::Create("sprite", &root.transform());
  sprite->transform().set_localScale({0.8f, 0.8f, 1});
  auto* ren = sprite->AddComponent<eng::SpriteRenderer>();
  ren->set_sortingLayerName("Character");
  // Added once both children exist, so they are already there for whatever it looks up below the
  // root.
  root.AddComponent<HiddenObject>();
}

// The bubble transition over the whole screen: plays once when shown; its
// end calls `end`.
template <class Step> eng::GameObject* BubbleTransition(Step* step) {
  // Step can be any component type that has transform() and GameEnd(); both find games use it.
  eng::GameObject* go = eng::GameObject::Create("BubbleTransition", &step->transform());
  // Hidden before the player is added, so that autoPlay is already set by the time the object is
  // first shown.
  go->SetActive(false);
  auto* player = eng::AddClipPlayer(*go, eng::Resources::LoadOrNull<eng::ClipAsset>("Clips/Chapters/Fish/bubbles"));
  player->autoPlay = true;
  if (auto* clip = go->GetComponent<eng::VectorClip>()) clip->set_sortingLayerName("CutScene");
  // The handle guards against a step that is gone when the clip stops: get() then gives null and
  // nothing is called.
  player->stopped.Add(
      [handle = eng::Handle<Step>(step)](eng::VectorClipController&) {
    if (Step* s = handle.get()) s->GameEnd();
      },
      step);
  return go;
}

// Zuri cheering in the middle of the sea, hidden until the game ends.
eng::GameObject* Celebration(eng::Transform& parent) {
  eng::GameObject* go = eng::GameObject::Create("ZuriCheers", &parent);
  // Deactivated before the clip child is made, so Zuri does not start cheering during the build.
  go->SetActive(false);
  go->transform().set_position({0, 0.3f, 0});
  ClipChild(go->transform(), "Zuri", "Clips/Animals/Fish/idle", 1.1f, "Effect", 5)->autoPlay = true;
  return go;
}

// The gauge of the catch game: a bar at the top of the screen.
SmoothSlider* Gauge(eng::RectTransform& ui) {
  eng::Slider* bar = CreateProgressBar("Gauge", ui, {0.5f, 1}, {0, -90}, {800, 96}, 18);
  return bar->gameObject().AddComponent<SmoothSlider>();
}

// --- Fish_Scene01: the opening and the hide-and-seek game ---------------------

constexpr eng::Vec3 kGatheringPoint{6.6f, 3.4f, 0};

void BuildFishScene01() {
  ChapterScene scene = BeginChapterScene();
  AddFishCutScene01Sounds(*scene.audio);
  AddFishFind1Sounds(*scene.audio);
  PlaceSeaBackdrop();

  CutScene* opening = AddCutSceneStep(scene, "Fish_CutScene01", "Clips/Chapters/Fish/opening");
  opening->gameObject().AddComponent<Fish_CutScene01>();

  auto* find = AddStep<Fish_Find1>(scene, "Fish_Find1");
  find->fishClipAssets = FamilyLooks();
  // This is the component on the template's prototype, not a fish in the scene. It relies on
  // RegisterFishScenes having registered the template before this builder runs.
  find->fishPrefab = eng::Templates::Prototype(kHiddenFishTemplate)->GetComponent<HiddenFish>();
  // Hiding places across the reef; each hides most of its fish, which
  // peeks out where the reef is low.
  struct HidingPlace {
    eng::Vec3 fish;
    const char* art;
    // Added to the fish's position, so moving a hiding place takes its reef along. The first coral
    // lands at (-6.2 + 0.4, -2.2 - 0.5) = (-5.8, -2.7).
    eng::Vec3 reefOffset;
  };
  const HidingPlace places[] = {
      {{-6.2f, -2.2f, 0}, "Art/Chapters/Fish/hide_coral", {0.4f, -0.5f, 0}},
      {{-2.6f, -2.9f, 0}, "Art/Chapters/Fish/hide_rock", {0.2f, -0.45f, 0}},
      {{1.1f, -2.3f, 0}, "Art/Chapters/Fish/hide_anemone", {-0.2f, -0.5f, 0}},
      {{4.8f, -2.8f, 0}, "Art/Chapters/Fish/hide_coral", {-0.3f, -0.45f, 0}},
      {{-4.3f, 1.1f, 0}, "Art/Chapters/Fish/hide_anemone", {0.3f, -0.5f, 0}},
      {{2.9f, 0.9f, 0}, "Art/Chapters/Fish/hide_rock", {-0.2f, -0.5f, 0}},
  };
  int n = 0;
  for (const HidingPlace& place : places) {
    eng::GameObject* spot = eng::GameObject::Create("HidingPlace" + std::to_string(n++), &find->transform());
    spot->transform().set_position(place.fish);
    // Only the empty spot is handed to the game. The reef piece is scenery on the "Foreground"
    // layer, which covers the fish's "Character" layer.
    find->fishGenTransforms.emplace_back(&spot->transform());
    Place("Reef", SpriteOr(place.art, eng::Color(0.9f, 0.5f, 0.5f, 1), {3, 2.5f}), place.fish + place.reefOffset,
          "Foreground", 0, &find->transform());
  }
  eng::GameObject* gather = eng::GameObject::Create("GatheringPoint", &find->transform());
  gather->transform().set_position(kGatheringPoint);
  find->fishFishDestTransform = &gather->transform();

  eng::RectTransform* counter = CreateRect("Counter", *scene.ui, {1, 1}, {-200, -90}, {300, 120});
  LabelStyle style;
  style.fontSize = 84;
  style.color = kWhite;
  auto* score = counter->gameObject().AddComponent<ScoreTextUI>();
  // The total is literal text both here and in the format below, not counted from `places`, which
  // has six entries. Adding or removing a hiding place means changing both strings; this one is
  // also what the format shows for a count of 0.
  score->scoreText = AddLabel(*counter, "0 / 6", style);
  // The count, then " / 6" as quoted text in the format.
  score->SetFormat("0' / 6'", "");
  find->scoreTextUI = score;
  counter->gameObject().SetActive(false);  // shown when the game starts
  find->endCharaterEffect = Celebration(find->transform());
  find->sceneChangeEffect = BubbleTransition(find);
}

// --- Fish_Scene02: the catch game ----------------------------------------------

void BuildFishScene02() {
  ChapterScene scene = BeginChapterScene();
  AddFishFind2Sounds(*scene.audio);
  PlaceSeaBackdrop();

  auto* game = AddStep<Fish_Find2>(scene, "Fish_Find2");
  game->fishSwfClipAssets = FamilyLooks();
  // Unlike the family looks, these entries carry a fallback colour and size for when the art is
  // absent.
  for (const char* trash : {"trash_can", "trash_bottle", "trash_bag"})
    game->trashSprites.push_back(
        SpriteOr(std::string("Art/Chapters/Fish/") + trash, eng::Color(0.7f, 0.7f, 0.75f, 1), {1.6f, 1.2f}));

  eng::GameObject* zuri = eng::GameObject::Create("Zuri", &game->transform());
  zuri->transform().set_position({0, -0.5f, 0});
  // Collider and UserInput share the Zuri object itself, which is also characterObj, so the touch
  // area moves with her.
  zuri->AddComponent<eng::CircleCollider2D>(1.4f);
  game->userInput = zuri->AddComponent<UserInput>();
  game->characterObj = zuri;
  game->chrClip = ClipChild(zuri->transform(), "look", "Clips/Animals/Fish/idle", 0.7f, "Character", 20);
  game->chrClip->autoPlay = true;

  eng::GameObject* items = eng::GameObject::Create("Items", &game->transform());
  auto* spawner = items->AddComponent<InteractableObjectController>();
  spawner->lifeTime = 0;  // an item goes when it has crossed
  // The spawner gets the prototype's component as its model, so this template too must be
  // registered before the scene is built.
  spawner->SetInteractableObject(eng::Templates::Prototype(kCrossingItemTemplate)->GetComponent<InteractableObject>());
  game->interactableObjectController = spawner;

  // Numbers the spots across both loops, top before bottom at each x: Spot0 and Spot1 are at x =
  // -7, Spot4 (top) and Spot5 (bottom) at x = 0, and Spot9 is the bottom one at x = 7. The list
  // therefore holds even indices for the top and odd ones for the bottom.
  int n = 0;
  for (float x : {-7.0f, -3.5f, 0.0f, 3.5f, 7.0f})
    for (const auto side : {ESPOT_TYPE::TOP, ESPOT_TYPE::BOTTOM}) {
      eng::GameObject* go = eng::GameObject::Create("Spot" + std::to_string(n++), &game->transform());
      go->transform().set_position({x, side == ESPOT_TYPE::TOP ? 6.3f : -6.3f, 0});
      auto* spot = go->AddComponent<FishMovePathSpot>();
      // Has to agree with the sign of y set above: TOP spots are at 6.3, BOTTOM spots at -6.3.
      spot->eSpotType = side;
      game->movePathSpots.emplace_back(spot);
    }
  game->smoothSlider = Gauge(*scene.ui);
  game->endCharaterEffect = Celebration(game->transform());
  game->sceneChangeEffect = BubbleTransition(game);
}

// --- Fish_Scene03: the jigsaw and the closing ---------------------------------

constexpr eng::Vec3 kBoardAt{-1.5f, -0.3f, 0};
// Sets both the size of the puzzle and, with a margin, the scale of the frame, so the two change
// together.
constexpr float kBoardSize = 7.6f;
constexpr eng::Vec3 kTrayAt{6.0f, 4.1f, 0};

void BuildFishScene03() {
  ChapterScene scene = BeginChapterScene();
  AddFishPuzzleSounds(*scene.audio);
  AddFishCutScene02Sounds(*scene.audio);
  PlaceSeaBackdrop();

  auto* step = AddStep<Fish_Puzzle>(scene, "Fish_Puzzle");
  eng::GameObject* jig = eng::GameObject::Create("Jigsaw", &step->transform());
  jig->AddComponent<DragGame_OneToOne>();
  // The drag game, the puzzle and the puzzle game all live on the one Jigsaw object. The puzzle's
  // cut, size and layer are filled in before JigsawPuzzleGame joins it.
  auto* puzzle = jig->AddComponent<JigsawPuzzle>();
  puzzle->data = FishJigsawCut();
  puzzle->targetPuzzleSize = kBoardSize;
  puzzle->sortingLayerName = "Character";
  auto* game = jig->AddComponent<JigsawPuzzleGame>();
  game->SetPuzzleImage(eng::Resources::Load<eng::Sprite>("Art/Chapters/Fish/family_picture"));

  // An unscaled marker for the puzzle's position. The frame is a separate object at the same
  // point, so its scale does not reach the marker.
  eng::GameObject* board = eng::GameObject::Create("BoardPlace", &step->transform());
  board->transform().set_position(kBoardAt);
  game->boardPosition = &board->transform();
  eng::SpriteRenderer* frame = Place("BoardFrame", SpriteOr("Art/Chapters/Fish/board", kCream, {7, 7}), kBoardAt,
                                     "Character", -10, &step->transform());
  // Fits a frame 7 units wide around the board with 0.4 to spare on each side: (7.6 + 0.8) / 7 =
  // 1.2, and 7 * 1.2 = 8.4. If the frame art changes size, the 7 must change with it.
  const float frameScale = (kBoardSize + 0.8f) / 7.0f;
  frame->transform().set_localScale({frameScale, frameScale, 1});
  game->bg = frame;

  eng::GameObject* tray = eng::GameObject::Create("Tray", &step->transform());
  tray->transform().set_position(kTrayAt);
  game->piecesRect = &tray->transform();
  // The art is placed at y = 4.1 - 3.4 = 0.7, lower than the Tray marker that the game uses for
  // the pieces, so the marker lies near the top of the 7-unit tray and not at its middle. Order
  // -10 keeps the tray and the frame behind pieces drawn at higher orders on the same layer.
  Place("TrayArt", SpriteOr("Art/Chapters/Fish/tray", kCream, {3, 7}), {kTrayAt.x, kTrayAt.y - 3.4f, 0}, "Character",
        -10, &step->transform());
  step->jigsaw = game;

  // The pair is a film frame and a sound key, so Zuri's goodbye starts on the closing film's first
  // frame.
  AddCutSceneStep(scene, "Fish_CutScene02", "Clips/Chapters/Fish/closing", {{0, "fish_zuri_bye"}}, 0.5f);
}

// Skips a name that is already registered, which makes repeated calls to RegisterFishScenes
// harmless. The builder is only stored here; nothing is built yet.
void Register(const char* name, void (*build)()) {
  if (eng::SceneManager::IsRegistered(name)) return;
  eng::SceneManager::Register(name, eng::SceneDefinition(build));
}

}  // namespace

void RegisterFishScenes() {
  // The templates come before the scenes because the first two builders ask for these prototypes.
  // Each entry is checked on its own, so a template registered earlier under the same name is
  // kept.
  if (!eng::Templates::IsRegistered(kHiddenFishTemplate))
    eng::Templates::Register(kHiddenFishTemplate, BuildHiddenFish);
  if (!eng::Templates::IsRegistered(kCrossingItemTemplate))
    eng::Templates::Register(kCrossingItemTemplate, BuildCrossingItem);
  Register(kFishScene01, BuildFishScene01);
  Register(kFishScene02, BuildFishScene02);
  Register(kFishScene03, BuildFishScene03);
}

}  // namespace nautilo::content
