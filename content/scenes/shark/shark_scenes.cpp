/*
 * Builds the shark chapter's three scenes, fishing, rescue and teeth, and registers them with the
 * templates they spawn from. Each builder begins a chapter scene, sets the sea backdrop, adds its
 * sounds, then adds films and game steps in playing order. Small helpers attach clip players,
 * named animations and the tapping hand, and the step builders store the resulting objects in the
 * game components' fields. Fish, bubbles and germs are templates that the rescue and teeth steps
 * fetch by name, so RegisterSharkScenes registers them before the scenes.
 */
#include "content/scenes/shark/shark_scenes.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/scenes/common/chapter_scene.h"
#include "content/scenes/common/scene_art.h"
#include "content/scenes/shark/shark_sounds.h"
#include "content/templates/widgets/ui_kit.h"
#include "eng/anim/clip_asset.h"
#include "eng/anim/skeleton_animation.h"
#include "eng/anim/skeleton_asset.h"
#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/core/log.h"
#include "eng/physics/physics.h"
#include "eng/scene/contain.h"
#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/templates.h"
#include "eng/ui/graphic.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "game/audio/audio_controller.h"
#include "game/chapters/minigames/teeth_game.h"
#include "game/chapters/shark/bubble_with_item.h"
#include "game/chapters/shark/shark_cut_scene01.h"
#include "game/chapters/shark/shark_cut_scene02.h"
#include "game/chapters/shark/shark_fish.h"
#include "game/chapters/shark/shark_fishing.h"
#include "game/chapters/shark/shark_rescue.h"
#include "game/chapters/shark/shark_teeth.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"
#include "game/input/user_input.h"
#include "game/presentation/character_movement.h"
#include "game/presentation/guide_hand_click.h"
#include "game/presentation/mover_teeth.h"
#include "game/presentation/score_text_ui.h"
#include "game/presentation/swf_clip_event.h"
#include "game/presentation/swf_simple_animation.h"
#include "game/presentation/swf_simple_animator.h"
#include "game/presentation/timer_ui.h"

namespace nautilo::content {

namespace {

constexpr const char* kClips = "Clips/Chapters/Shark/";
constexpr const char* kArt = "Art/Chapters/Shark/";
// The template names are shared by registration and lookup, which must agree on the exact string.
constexpr const char* kFishTemplate = "Shark/Fish";
constexpr const char* kBubbleTemplate = "Shark/RescueBubble";
// Entry i is the look of the template named by GermTemplate(i), so "Shark/Germ0" is the green one.
// The loops that register and fetch the germs count to three, matching this list.
constexpr const char* kGermLooks[] = {"germ_green", "germ_purple", "germ_orange"};
// Kinds are numbered from 0, and the number is part of the file names: "fish0_calm" up to
// "fish3_calm".
constexpr int kFishKinds = 4;

// The fisher sits at the top left with his line down into the sea.
constexpr eng::Vec3 kFisherAt{-3.0f, 2.2f, 0};
// Where the line ends (the hook), from the fisher's place.
constexpr eng::Vec3 kHookOffset{2.34f, -2.34f, 0};
// A finger anywhere on the boy, his boat or his rod pulls.
constexpr eng::Vec3 kFisherTapCentre{0.4f, 0.8f, 0};
constexpr eng::Vec2 kFisherTapSize{5.0f, 4.0f};
// The school's area (fish are placed in it) and each fish's finger target.
constexpr eng::Vec2 kSchoolSize{4.6f, 2.6f};
constexpr eng::Vec2 kFishTouchSize{1.6f, 1.3f};
// The teeth game's area: both rows of teeth and the gap between them.
constexpr eng::Vec2 kToothArea{14.0f, 7.2f};
constexpr float kGermRadius = 0.95f;
// The hammer's head lands on its pivot's origin (the art lies head-left).
constexpr eng::Vec3 kHammerHeadOffset{1.9f, 0, 0};

// The folder already ends in a slash, so ClipPath("smile") gives "Clips/Chapters/Shark/smile". The
// skeletons of the germs and the hammer use it too.
std::string ClipPath(const std::string& name) { return std::string(kClips) + name; }

std::shared_ptr<eng::ClipAsset> LoadClip(const std::string& path) { return ChapterClipOrNull(path, "shark"); }

std::shared_ptr<eng::SkeletonAsset> LoadSkeletonOrNull(const std::string& path) {
  // Declared outside the contained call, so it simply stays null when the load does not get as far
  // as assigning it.
  std::shared_ptr<eng::SkeletonAsset> asset;
  eng::Contain("loading a shark skeleton", std::string_view(path),
               [&] { asset = eng::Resources::LoadOrNull<eng::SkeletonAsset>(path); });
  // A missing skeleton is logged and null is returned, so the scene is still built and the log
  // names the path.
  if (!asset) eng::Log::Warning("shark scenes: skeleton \"" + path + "\" is not baked");
  return asset;
}

// A clip player on `go` for the clip at `path`, on `layer` at `order`.
eng::VectorClipController* AddPlayer(eng::GameObject& go, const std::string& path, const char* layer, int order,
                                     eng::ClipLoopMode loop = eng::ClipLoopMode::Loop, bool autoPlay = true) {
  std::shared_ptr<eng::ClipAsset> asset = LoadClip(path);
  // The asset may be null here and is passed on as it is. The player and the clip fetched below
  // are used without a test, so this call has to leave both on the object.
  eng::VectorClipController* player = eng::AddClipPlayer(go, asset);
  player->set_loopMode(loop);
  // Set together with the loop mode during building, so a player that should wait for its game can
  // be made with autoPlay false.
  player->autoPlay = autoPlay;
  auto* clip = go.GetComponent<eng::VectorClip>();
  clip->set_sortingLayerName(layer);
  clip->set_sortingOrder(order);
  return player;
}

// A character of named alternative clips: the first shows and plays.
SwfSimpleAnimator* AddAnimator(const std::string& name, eng::Vec3 at, eng::Transform& parent,
                               std::initializer_list<std::pair<const char*, std::string>> anims, const char* layer,
                               int order) {
  eng::GameObject* root = eng::GameObject::Create(name, &parent);
  root->transform().set_localPosition(at);
  // Marks the first entry of the list, so the order in which a caller names the animations decides
  // which one is visible at the start.
  bool first = true;
  for (const auto& [animName, path] : anims) {
    eng::GameObject* go = eng::GameObject::Create(animName, &root->transform());
    AddPlayer(*go, path, layer, order);
    // The same word names the child object and the animation, and it is the word the game must use
    // to switch to it.
    go->AddComponent<SwfSimpleAnimation>()->animName = animName;
    go->SetActive(first);
    first = false;
  }
  // The animator goes on the parent once the named children exist, and it is what callers keep as
  // the character.
  return root->AddComponent<SwfSimpleAnimator>();
}

// A hand tapping in place at `at` (local under `parent`), hidden until shown.
eng::GameObject* AddTapGuide(eng::Transform& parent, eng::Vec3 at) {
  eng::GameObject* root = eng::GameObject::Create("Tutorial", &parent);
  root->transform().set_localPosition(at);
  eng::SpriteRenderer* hand = Place("Hand", SpriteOr("Art/Guide/hand", kWhite, {1.4f, 1.6f}, {0.445f, 0.89f}), {},
                                    "WorldUI", 10, &root->transform());
  auto* guide = root->AddComponent<Guide_HandClick>();
  // The guide is given the picture, while the parent holds the position, so the hand can be
  // animated without losing its spot.
  guide->icon = &hand->transform();
  guide->awakeDelay = 0.5f;
  // Starts hidden, so the step that owns the hand decides when to show it.
  root->SetActive(false);
  return root;
}

// The frame event that plays the first cut-scene's own sound.
void AddSceneSoundEvent(CutScene& cut, Shark_CutScene01& sounds, int frame) {
  eng::VectorClipController* film = cut.gameObject().GetComponentInChildren<eng::VectorClipController>(true);
  // With no film there is no frame to wait for, so no event is added.
  if (!film) return;
  auto* event = film->gameObject().AddComponent<SwfClipEvent>();
  // Set on a component placed on the film's own object, so the event sits beside the player whose
  // frames it follows.
  event->frame = frame;
  event->onFrameReached.Add(
      [handle = eng::Handle<Shark_CutScene01>(&sounds)] {
    // The callback holds a handle and not a bare pointer, so a frame reached after the component
    // is gone does nothing.
    if (Shark_CutScene01* s = handle.get()) s->PlaySceneSounds();
      },
      event);
}

// --- templates

void BuildFishTemplate(eng::GameObject& root) {
  // The touch box, the input and the fish behaviour share the root object, so a touch lands
  // directly on the object the spawner made.
  root.AddComponent<eng::BoxCollider2D>(kFishTouchSize);
  root.AddComponent<InteractableObject>();
  // Every fish starts with the look of kind 0. The rescue step holds the clips of the four kinds,
  // surprised and calm, from which a fish can be given another look.
  AddPlayer(root, ClipPath("fish0_surprised"), "Character", 0);
  root.AddComponent<UserInput>();
  root.AddComponent<SharkFish>();
}

// The bubble and its two possible contents are separate children. Both contents start hidden and
// empty, one for a clip and one for a picture, so the same template can carry either.
void BuildBubbleTemplate(eng::GameObject& root) {
  auto* bubble = root.AddComponent<BubbleWithItem>();
  eng::GameObject* own = eng::GameObject::Create("Bubble", &root.transform());
  AddPlayer(*own, ClipPath("rescue_bubble"), "Character", 300);
  // Takes the clip that AddPlayer has just put on the child, so this line has to come after that
  // call.
  bubble->bubble = own->GetComponent<eng::VectorClip>();
  eng::GameObject* clipItem = eng::GameObject::Create("ClipItem", &root.transform());
  bubble->swfItem = clipItem->AddComponent<eng::VectorClip>();
  clipItem->SetActive(false);
  eng::GameObject* pictureItem = eng::GameObject::Create("PictureItem", &root.transform());
  bubble->spriteItem = pictureItem->AddComponent<eng::SpriteRenderer>();
  pictureItem->SetActive(false);
}

void BuildGermTemplate(eng::GameObject& root, const char* look) {
  root.AddComponent<eng::CircleCollider2D>(kGermRadius);
  root.AddComponent<InteractableObject>();
  // The boundary is left unset, since a template has no scene to take an area from. BuildTeethStep
  // fills it in for each germ as it is created.
  auto* mover = root.AddComponent<Mover_Teeth>();
  mover->moveRadius = 2.5f;
  mover->moveTime = 0.6f;
  // The art is on a child, while the collider and the mover are on the root, so the picture can be
  // changed without touching the germ's hit circle.
  eng::GameObject* body = eng::GameObject::Create("Look", &root.transform());
  auto* skeleton = body->AddComponent<eng::SkeletonAnimation>();
  skeleton->set_skeleton(LoadSkeletonOrNull(ClipPath(look)));
  skeleton->startingAnimation = "idle";
  skeleton->startingLoop = true;
  skeleton->set_sortingLayerName("Character");
  skeleton->set_sortingOrder(10);
}

// Used for registering and for fetching alike, so the numbering cannot drift between the two.
std::string GermTemplate(int i) { return "Shark/Germ" + std::to_string(i); }

// --- the score and time boards (top right, top middle), hidden until a run

void BuildBoards(Shark_Rescue& game) {
  // The canvas hangs under the game's own object, so the boards belong to this step and go with
  // it.
  eng::RectTransform& canvas = *CreateOverlayCanvas(&game.transform(), "UI");
  LabelStyle style;
  style.fontSize = 72;
  eng::RectTransform* score = CreateRect("Score", canvas, {1, 1}, {-220, -110}, {320, 150});
  // Plate and icon ignore touches, so they do not take a finger that is meant for the play field
  // behind them.
  AddImage(*CreateStretched("Plate", *score), "UI/Lobby/plate", kCream)->raycastTarget = false;
  AddImage(*CreateRect("Icon", *score, {0, 0.5f}, {70, 0}, {120, 80}), std::string(kArt) + "fish0_calm", kWhite)
      ->raycastTarget = false;
  auto* scoreUI = score->gameObject().AddComponent<ScoreTextUI>();
  scoreUI->scoreText = AddLabel(*CreateStretched("Label", *score, 120, 0, 20, 0), "0", style);
  game.scoreUI = scoreUI;

  eng::RectTransform* timer = CreateRect("Timer", canvas, {0.5f, 1}, {0, -110}, {300, 150});
  AddImage(*CreateStretched("Plate", *timer), "UI/Lobby/plate", kCream)->raycastTarget = false;
  auto* timerUI = timer->gameObject().AddComponent<TimerUI>();
  // The text is a starting value; the component keeps the label so that it can rewrite it while
  // the time runs.
  timerUI->timerText = AddLabel(*CreateStretched("Label", *timer), "01:00", style);
  game.timerUI = timerUI;
}

// --- scene 1: the opening, the fishing game, the catch

void BuildFishingStep(ChapterScene& scene) {
  auto* step = AddStep<Shark_Fishing>(scene, "Shark_Fishing");
  eng::Transform& root = step->transform();
  SwfSimpleAnimator* fisher =
      AddAnimator("Tamlo", kFisherAt, root, {{"idle", ClipPath("fisher_idle")}, {"pull", ClipPath("fisher_pull")}},
                  "Character", 10);
  step->tamlo = fisher;
  // A child of the fisher, so its centre is relative to him: (-3, 2.2) plus (0.4, 0.8) gives
  // (-2.6, 3.0). With a size of 5 by 4 it spans x from -5.1 to -0.1 and y from 1 to 5.
  eng::GameObject* tap = eng::GameObject::Create("TapArea", &fisher->transform());
  tap->transform().set_localPosition(kFisherTapCentre);
  tap->AddComponent<eng::BoxCollider2D>(kFisherTapSize);
  step->clickInput = tap->AddComponent<UserInput>();

  eng::GameObject* bubbles = eng::GameObject::Create("LineBubbles", &root);
  // Under the step and not under the fisher, so both vectors are added here: the hook is at
  // (-0.66, -0.14).
  bubbles->transform().set_localPosition(kFisherAt + kHookOffset);
  step->bubbleSwfClipCtrl = AddPlayer(*bubbles, ClipPath("line_bubbles"), "Character", 20);
  bubbles->SetActive(false);
  // At (-2.8, 2.8), which lies inside the fisher's tap area, so the hand points at a place that
  // answers.
  step->tutorial = AddTapGuide(root, kFisherAt + eng::Vec3{0.2f, 0.6f, 0});
}

void BuildFishingScene() {
  ChapterScene scene = BeginChapterScene();
  PlaceSeaBackdrop();
  PlaceSeaweed();
  AddSharkFishingSounds(*scene.audio);
  CutScene* opening = AddCutSceneStep(scene, "Shark_CutScene01", ClipPath("opening"), {{36, "narr_shark_cut1"}});
  // The sound component sits on the film's object and is passed on by reference, so it has to
  // exist before the frame event is made.
  auto* openingSounds = opening->gameObject().AddComponent<Shark_CutScene01>();
  AddSceneSoundEvent(*opening, *openingSounds, 30);
  BuildFishingStep(scene);
  // The third step, added after the fishing game so that the catch plays when the game is over.
  CutScene* caught = AddCutSceneStep(scene, "Shark_CutScene02", ClipPath("caught"), {{30, "narr_shark_cut2"}});
  caught->gameObject().AddComponent<Shark_CutScene02>();
}

// --- scene 2: the rescue game

void BuildRescueScene() {
  ChapterScene scene = BeginChapterScene();
  PlaceSeaBackdrop();
  PlaceSeaweed();
  AddSharkRescueSounds(*scene.audio);
  auto* step = AddStep<Shark_Rescue>(scene, "Shark_Rescue");
  eng::Transform& root = step->transform();

  eng::GameObject* field = eng::GameObject::Create("PlayField", &root);
  // One wide box takes touches for the whole field, so the step has an input that does not depend
  // on hitting a fish.
  field->AddComponent<eng::BoxCollider2D>(eng::Vec2{40, 12});
  step->screenInput = field->AddComponent<UserInput>();

  // Both lists are filled in the same pass, and a clip that is missing still takes its place as
  // null. Index k therefore remains the kind in both; skipping an entry would shift the later
  // ones.
  for (int k = 0; k < kFishKinds; ++k) {
    step->fishSurprisedAssets.push_back(LoadClip(ClipPath("fish" + std::to_string(k) + "_surprised")));
    step->fishIdleAssets.push_back(LoadClip(ClipPath("fish" + std::to_string(k) + "_calm")));
  }
  auto* spawner = eng::GameObject::Create("FishSpawner", &root)->AddComponent<InteractableObjectController>();
  spawner->SetInteractableObject(eng::Templates::Prototype(kFishTemplate)->GetComponent<InteractableObject>());
  // Every fish comes from the refills; none expires mid-crossing.
  spawner->lifeTime = 0;
  step->interactableController = spawner;
  // The prototype is used without a null test, here and for the fish above, which relies on
  // RegisterTemplates having run before any of these scenes can be built.
  step->bubblePrefab = eng::Templates::Prototype(kBubbleTemplate)->GetComponent<BubbleWithItem>();

  // School and shark share this parent, so the game can show, hide or move them together through
  // one reference.
  eng::GameObject* characters = eng::GameObject::Create("Characters", &root);
  step->characters = characters;
  eng::GameObject* school = eng::GameObject::Create("School", &characters->transform());
  school->AddComponent<eng::BoxCollider2D>(kSchoolSize);
  step->fish = school->AddComponent<CharacterMovement>();
  eng::GameObject* shark = eng::GameObject::Create("Shark", &characters->transform());
  shark->transform().set_localPosition(Shark_Rescue::SHARK_START_POSITION);
  step->shark = shark->AddComponent<CharacterMovement>();
  // The shark's art faces right: mirrored, it faces the way it swims at
  // scale 1, as the fish do.
  eng::GameObject* sharkClip = eng::GameObject::Create("Clip", &shark->transform());
  sharkClip->transform().set_localScale({-1, 1, 1});
  // The draw orders stack the scene on one layer: shark 200, rescue bubble 300, end bubble 400,
  // end shark 410. The shark thus passes behind the bubbles, and the closing pair covers
  // everything before it.
  AddPlayer(*sharkClip, "Clips/Animals/Shark/swim", "Character", 200);

  eng::GameObject* endBubble = eng::GameObject::Create("EndBubble", &root);
  endBubble->transform().set_localPosition({-3.2f, 0.2f, 0});
  // Plays a single time, and the object is hidden straight after, so the ending does not show
  // during play.
  AddPlayer(*endBubble, ClipPath("end_bubble"), "Character", 400, eng::ClipLoopMode::Once);
  endBubble->SetActive(false);
  step->endBubble = endBubble;
  eng::GameObject* endShark = eng::GameObject::Create("EndShark", &root);
  endShark->transform().set_localPosition({3.6f, -0.8f, 0});
  endShark->transform().set_localScale({1.2f, 1.2f, 1});
  AddPlayer(*endShark, "Clips/Animals/Shark/appear", "Character", 410, eng::ClipLoopMode::Once);
  endShark->SetActive(false);
  step->endShark = endShark;

  step->tutorial = AddTapGuide(root, {0.6f, 0.2f, 0});
  // Comes last but depends on nothing above except the step itself, whose score and timer fields
  // it fills.
  BuildBoards(*step);
}

// --- scene 3: the open mouth, the teeth game, the smile

void BuildTeethStep(ChapterScene& scene) {
  auto* step = AddStep<Shark_Teeth>(scene, "Shark_Teeth");
  eng::Transform& root = step->transform();
  Place("Mouth", SpriteOr(std::string(kArt) + "mouth", eng::Color::FromRgba8(0xC9, 0x4F, 0x6D), {24, 10}), {},
        "Middleground", 100, &root);

  eng::GameObject* tooth = eng::GameObject::Create("Tooth", &root);
  // This one box serves twice: as the range given to the teeth game and as the boundary handed to
  // each germ's mover.
  auto* area = tooth->AddComponent<eng::BoxCollider2D>(kToothArea);
  tooth->AddComponent<UserInput>();

  eng::GameObject* germs = eng::GameObject::Create("TeethGame", &root);
  auto* spawner = germs->AddComponent<InteractableObjectController>();
  auto* game = germs->AddComponent<TeethGame>();
  // The templates are added in number order, so the game's index i is the same germ look as
  // kGermLooks[i].
  for (int i = 0; i < 3; ++i)
    game->germTemplates.emplace_back(eng::Templates::Prototype(GermTemplate(i))->GetComponent<InteractableObject>());
  game->germMoveRange = area;
  // The germs wander inside the tooth area.
  spawner->onObjCreated.Add(
      [range = eng::Handle<eng::Collider2D>(area)](InteractableObject& germ) {
    // Runs for each germ the spawner creates. A germ without this mover is left alone, and the
    // handle avoids holding a bare pointer to the area for as long as the spawner lives.
    if (auto* mover = germ.GetComponent<Mover_Teeth>()) mover->moveBoundary = range;
      },
      spawner);

  // The game is to move the pivot, not the hammer: the picture is offset from it by 1.9, so
  // placing the pivot on a germ puts the head there, and a turn swings around the head.
  eng::GameObject* pivot = eng::GameObject::Create("HammerPivot", &root);
  eng::GameObject* hammer = eng::GameObject::Create("Hammer", &pivot->transform());
  hammer->transform().set_localPosition(kHammerHeadOffset);
  auto* skeleton = hammer->AddComponent<eng::SkeletonAnimation>();
  skeleton->set_skeleton(LoadSkeletonOrNull(ClipPath("hammer")));
  skeleton->set_sortingLayerName("Effect");
  // Hidden until the game needs it; the reference below still reaches it, as it is stored directly
  // and not searched for.
  hammer->SetActive(false);
  game->hammer = skeleton;
  step->teethGame = game;
}

void BuildTeethScene() {
  ChapterScene scene = BeginChapterScene();
  PlaceSeaBackdrop();
  AddSharkTeethSounds(*scene.audio);
  // The film that opens the mouth comes before the step whose backdrop is the open mouth, so the
  // picture carries on into the game.
  AddCutSceneStep(scene, "Shark_CutScene03", ClipPath("mouth_open"), {{8, "narr_shark_cut3"}, {44, "mouth_open"}});
  BuildTeethStep(scene);
  AddCutSceneStep(scene, "Shark_CutScene04", ClipPath("smile"), {{24, "smile"}, {30, "narr_shark_cut4"}}, 0.8f);
}

void RegisterTemplates() {
  // Each name is tested on its own, so a repeated call registers just what is absent.
  if (!eng::Templates::IsRegistered(kFishTemplate)) eng::Templates::Register(kFishTemplate, BuildFishTemplate);
  if (!eng::Templates::IsRegistered(kBubbleTemplate)) eng::Templates::Register(kBubbleTemplate, BuildBubbleTemplate);
  // The builder captures the look as a pointer to a string constant, which stays valid however
  // late a germ is made. Capturing the loop variable by reference would not.
  for (int i = 0; i < 3; ++i)
    if (!eng::Templates::IsRegistered(GermTemplate(i)))
      eng::Templates::Register(GermTemplate(i),
                               [look = kGermLooks[i]](eng::GameObject& root) { BuildGermTemplate(root, look); });
}

}  // namespace

void RegisterSharkScenes() {
  RegisterTemplates();
  // The three scenes are registered together below, so finding the first one means that all are
  // known. A scene added to this function must stay behind the same test.
  if (eng::SceneManager::IsRegistered(kSharkFishingScene)) return;
  eng::SceneManager::Register(kSharkFishingScene, eng::SceneDefinition(BuildFishingScene)
                                                      .Preload<eng::ClipAsset>(ClipPath("opening"))
                                                      .Preload<eng::ClipAsset>(ClipPath("caught")));
  // The end bubble is hidden when the scene starts but is on the preload list, so its clip need
  // not be fetched in the middle of the ending.
  eng::SceneManager::Register(kSharkRescueScene,
                              eng::SceneDefinition(BuildRescueScene).Preload<eng::ClipAsset>(ClipPath("end_bubble")));
  eng::SceneManager::Register(kSharkTeethScene, eng::SceneDefinition(BuildTeethScene)
                                                    .Preload<eng::ClipAsset>(ClipPath("mouth_open"))
                                                    .Preload<eng::ClipAsset>(ClipPath("smile")));
}

}  // namespace nautilo::content
