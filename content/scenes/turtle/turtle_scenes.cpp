/*
 * Builds the three turtle scenes in code: objects, colliders, clips and the references that the
 * game steps work with. Each builder opens a chapter scene, adds its sounds to the scene's audio
 * object, then adds the steps in playing order and fills in their public fields. The small helpers
 * at the top create the recurring pieces, such as named animations, tap areas and scrolling
 * strips. Templates must be registered before a strip or spawner asks for them, so the builders do
 * that first. Several clips may be absent, in which case the object or field that depends on them
 * is left out.
 */
#include "content/scenes/turtle/turtle_scenes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/scenes/common/chapter_scene.h"
#include "content/scenes/common/scene_art.h"
#include "content/scenes/turtle/turtle_sounds.h"
#include "content/templates/widgets/ui_kit.h"
#include "eng/anim/clip_asset.h"
#include "eng/anim/keyframe_animation.h"
#include "eng/anim/keyframe_asset.h"
#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/physics/physics.h"
#include "eng/render/sorting_group.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/contain.h"
#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/templates.h"
#include "eng/tween/tween.h"
#include "eng/ui/image.h"
#include "eng/ui/slider.h"
#include "eng/ui/text.h"
#include "game/chapters/turtle/turtle_intro.h"
#include "game/chapters/turtle/turtle_jump.h"
#include "game/chapters/turtle/turtle_swim.h"
#include "game/core/visual_bounds.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"
#include "game/input/user_input.h"
#include "game/presentation/background_mover.h"
#include "game/presentation/camera_follow_target.h"
#include "game/presentation/camera_zoom_in.h"
#include "game/presentation/move_position.h"
#include "game/presentation/score_text_ui.h"
#include "game/presentation/smooth_slider.h"
#include "game/presentation/swf_simple_animation.h"
#include "game/presentation/swf_simple_animator.h"
#include "game/presentation/timer.h"
#include "game/presentation/timer_ui.h"

namespace nautilo::content {

namespace {

constexpr const char* kArt = "Art/Chapters/Turtle/";
constexpr const char* kClips = "Clips/Chapters/Turtle/";
constexpr const char* kFamily[3] = {"Grandpa", "Grandma", "Baby"};

std::string Art(std::string_view name) { return std::string(kArt) + std::string(name); }
std::string Clip(std::string_view name) { return std::string(kClips) + std::string(name); }

// Gives null when the clip is absent or when loading ends before the assignment inside Contain, so
// callers test the result before using it.
std::shared_ptr<eng::ClipAsset> LoadClip(const std::string& path) {
  std::shared_ptr<eng::ClipAsset> asset;
  eng::Contain("loading a turtle clip", std::string_view(path),
               [&] { asset = eng::Resources::LoadOrNull<eng::ClipAsset>(path); });
  return asset;
}

// One named alternative of a SwfSimpleAnimator: a child playing `clip`.
void AddAnim(eng::Transform& animator, const std::string& name, const std::string& clip, bool loop, bool shown,
             int order) {
  eng::VectorClipController* player = PlaceClip(name, clip, {0, 0, 0}, 1, "Character", order, &animator);
  // Without its clip this alternative does not exist at all: the animator gets no child of that
  // name.
  if (!player) return;
  player->set_loopMode(loop ? eng::ClipLoopMode::Loop : eng::ClipLoopMode::Once);
  player->gameObject().AddComponent<SwfSimpleAnimation>()->animName = name;
  // The alternatives of one animator lie on top of each other, so just one of them should be
  // passed as shown.
  player->gameObject().SetActive(shown);
}

// A tap area at least twice the adult minimum across, whatever the art.
UserInput* AddTapArea(eng::GameObject& go, eng::Vec2 size) {
  // The size is in the object's own units. On a scaled object the caller has to divide by the
  // scale first, as BuildShore does.
  go.AddComponent<eng::BoxCollider2D>(size);
  return go.AddComponent<UserInput>();
}

// A scrolling strip whose first tile is an instance of the template `tile`.
BackGroundMover* AddStrip(eng::Transform& parent, const std::string& name, const std::string& tile, eng::Vec2 direction,
                          float speed, float interval, int tiles) {
  // Two levels: the outer object carries the mover and can be positioned by the caller, while
  // "Strip" below it holds the first tile. Moving the outer object therefore takes the tile along.
  eng::GameObject* layer = eng::GameObject::Create(name, &parent);
  eng::GameObject* strip = eng::GameObject::Create("Strip", &layer->transform());
  auto* mover = layer->AddComponent<BackGroundMover>();
  mover->moveDirection = direction;
  mover->maxMovementSpeed = speed;
  // The distance between copies should match the tile's length along the direction of travel. The
  // sea floor, for example, is 10 high, moves vertically and uses 10.
  mover->duplicateInterval = interval;
  mover->maxActiveObjectCount = tiles;
  // The template must be registered by now, since the loaded result is dereferenced at once.
  mover->duplicateTargetObject = eng::Instantiate(*eng::Resources::Load<eng::Template>(tile), &strip->transform());
  return mover;
}

void RegisterTile(const std::string& path, const std::string& art, const char* layer, int order, float alpha = 1) {
  // Templates outlive a single scene build, so building the scene again finds the path taken and
  // leaves it alone.
  if (eng::Templates::IsRegistered(path)) return;
  // The function runs later, whenever the template is built, so it keeps its own copy of the art
  // path. The layer is kept as a bare pointer: pass a string literal or other text that lives as
  // long as the template.
  eng::Templates::Register(path, [art, layer, order, alpha](eng::GameObject& root) {
    eng::SpriteRenderer* sprite =
        Place("Art", SpriteOr(art, kSeaBlue, {24, 10}), {0, 0, 0}, layer, order, &root.transform());
    sprite->set_color({1, 1, 1, alpha});
  });
}

// --- Turtle_Beach ---

// Where the shell game's turtles sit; the opening film ends on the same spots.
constexpr eng::Vec3 kIntroSpots[3] = {{-5.5f, -2.0f, 0}, {0, -2.0f, 0}, {5.0f, -2.3f, 0}};
// Centred on the spots above, the boxes cover x from -8.0 to -3.0, -2.3 to 2.3 and 3.3 to 6.7.
// They leave gaps of 0.7 and 1.0, so one tap cannot hit two turtles; check this again when moving
// a spot or widening a box.
constexpr eng::Vec2 kIntroTapSizes[3] = {{5.0f, 3.2f}, {4.6f, 3.0f}, {3.4f, 3.0f}};

void BuildBeach() {
  ChapterScene scene = BeginChapterScene();
  AddTurtleCutScene01Sounds(*scene.audio);
  AddTurtleIntroSounds(*scene.audio);
  Place("Beach", SpriteOr(Art("beach"), kSeaBlue, {24, 10}), {0, 0, 0}, "Background", 0);

  // Steps are added in playing order, the film before the game. BuildSea does it the other way
  // round because its film closes the chapter.
  CutScene* opening = AddCutSceneStep(scene, "CutScene01", Clip("cutscene_1"), {}, 0.2f);
  opening->gameObject().AddComponent<Turtle_CutScene01>();

  auto* intro = AddStep<Turtle_Intro>(scene, "Turtle_Intro");
  // The fields have separate names, so these tables let one loop fill them. Their order must match
  // kFamily, kIntroSpots and kIntroTapSizes.
  eng::Handle<UserInput>* inputs[3] = {&intro->gradfaTurtleUserInput, &intro->gradmaTurtleUserInput,
                                       &intro->babyTurtleUserInput};
  eng::Handle<SwfSimpleAnimator>* anims[3] = {&intro->grandfaTurtleSwfAnim, &intro->grandmaTurtleSwfAnim,
                                              &intro->babyTurtleSwfAnim};
  for (int i = 0; i < 3; ++i) {
    const std::string who = kFamily[i];
    eng::GameObject* body = eng::GameObject::Create(who, &intro->transform());
    body->transform().set_position(kIntroSpots[i]);
    *inputs[i] = AddTapArea(*body, kIntroTapSizes[i]);
    eng::GameObject* shell = eng::GameObject::Create("Anim", &body->transform());
    // The closed shell loops and is visible from the start; the open one plays once and starts
    // hidden. Both share a sorting order, so a swap leaves the turtle at the same depth among its
    // neighbours.
    AddAnim(shell->transform(), "closed", Clip(who + "/closed"), true, true, 10 + i);
    AddAnim(shell->transform(), "open", Clip(who + "/open"), false, false, 10 + i);
    *anims[i] = shell->AddComponent<SwfSimpleAnimator>();
  }
}

// --- Turtle_Shore ---

constexpr float kShoreEdge = -0.6f;
// The queue on the shore's flat top, grandpa at the front.
constexpr eng::Vec3 kQueue[3] = {{-2.6f, 0.15f, 0}, {-5.6f, 0.15f, 0}, {-8.0f, 0.0f, 0}};
constexpr float kJumpScale = 0.7f;
// The tap box as it should measure in the world, after scaling. Around grandpa at x -2.6 it
// reaches from -4.1 to -1.1, which stays behind the shore's edge at -0.6.
constexpr eng::Vec2 kJumpBox{3.0f, 2.8f};
// Heavier than the default so that full power carries across the bay and
// the lowest power still clears the shore.
constexpr float kTurtleMass = 4.0f;
constexpr eng::Vec3 kFlyTarget{4.0f, 4.0f, 0};
// Taken from the game's own constant so that waves, water box, splashes and star all follow if
// that height changes.
constexpr float kWaterTop = Turtle_Jump::DROP_EFFECT_Y;
constexpr const char* kWaveTile = "Chapters/Turtle/WaveTile";

// One tilt for a whole leap: it starts at 25, is level at 0.8, halfway through, and ends at -40.
// The last key falls on the duration, so a longer flight needs both changed. The asset is made
// once per scene and shared by the three turtles.
std::shared_ptr<eng::KeyframeAsset> FlyTilt() {
  auto anim = std::make_shared<eng::KeyframeAsset>();
  anim->name = "fly_tilt";
  anim->duration = 1.6f;
  anim->curves.push_back({"", eng::KeyframeProperty::Rot, {{0, 25}, {0.8f, 0}, {1.6f, -40}}});
  return anim;
}

// The shared power gauge at the top of the screen.
SmoothSlider* AddGauge(eng::RectTransform& ui) {
  eng::Slider* bar = CreateProgressBar("Gauge", ui, {0.5f, 1}, {0, -150}, {900, 110}, 18);
  auto* gauge = bar->gameObject().AddComponent<SmoothSlider>();
  // Hidden at first; whoever holds the returned component has to activate its object before the
  // gauge can be seen.
  bar->gameObject().SetActive(false);
  return gauge;
}

void BuildShore() {
  ChapterScene scene = BeginChapterScene();
  AddTurtleJumpSounds(*scene.audio);
  // Two screens of sea: a strong leap carries the camera past the first.
  for (float x : {0.0f, 24.0f})
    Place("Sea", SpriteOr(Art("jump_sea"), kSeaBlue, {24, 13}, {0.5f, 0}), {x, -5, 0}, "Background", 0);
  // In front of the waves: the sea breaks at its foot.
  Place("Shore", SpriteOr(Art("shore"), {0.96f, 0.85f, 0.63f, 1}, {7, 5.5f}, {1, 0}), {kShoreEdge, -5.2f, 0},
        "Middleground", 10);
  auto* zoom = scene.camera->gameObject().AddComponent<CameraZoomIn>();
  auto* follow = scene.camera->gameObject().AddComponent<CameraFollowTarget>();

  auto* jump = AddStep<Turtle_Jump>(scene, "Turtle_Jump");
  eng::Transform& root = jump->transform();
  if (!eng::Templates::IsRegistered(kWaveTile))
    eng::Templates::Register(kWaveTile, [](eng::GameObject& tile) {
      // Order 8 places the waves behind the star at 9 and the shore at 10, all on the same layer.
      PlaceClip("Waves", Clip("waves"), {0, 0, 0}, 1, "Middleground", 8, &tile.transform());
    });
  BackGroundMover* waves = AddStrip(root, "Waves", kWaveTile, {-1, 0}, 1.2f, 24, 3);
  waves->transform().set_position({0, kWaterTop - 1.2f, 0});
  jump->waveBackgroundMover = waves;

  // Deep water: a fast fall cannot pass through it between two frames.
  eng::GameObject* water = eng::GameObject::Create("Water", &root);
  // The centre lies 15 below the water line and the box is 30 high, so its top edge is exactly the
  // water line. Across, it reaches from -28 to 52, well past both screens of sea.
  water->transform().set_position({12, kWaterTop - 15, 0});
  auto* floor = water->AddComponent<eng::BoxCollider2D>(eng::Vec2{80, 30});
  // A trigger reports the contact but does not hold the turtle up, so it sinks in instead of
  // landing on the surface.
  floor->set_isTrigger(true);

  SmoothSlider* gauge = AddGauge(*scene.ui);
  const std::shared_ptr<eng::KeyframeAsset> tilt = FlyTilt();
  for (int i = 0; i < 3; ++i) {
    const std::string who = kFamily[i];
    eng::GameObject* go = eng::GameObject::Create(who, &root);
    go->transform().set_position(kQueue[i]);
    go->transform().set_localScale({kJumpScale, kJumpScale, 1});
    // The object is scaled by 0.7, and the box with it. Dividing first gives about 4.29 by 4.0 in
    // local units, which comes out as the intended 3.0 by 2.8 in the world.
    AddTapArea(*go, {kJumpBox.x / kJumpScale, kJumpBox.y / kJumpScale});
    go->AddComponent<eng::Rigidbody2D>()->set_mass(kTurtleMass);
    // Collisions must not spin the body; the tilt in flight comes from the keyframes on the
    // "Flying" child.
    go->GetComponent<eng::Rigidbody2D>()->set_freezeRotation(true);
    auto* turtle = go->AddComponent<TurtleJump>();
    // The standing turtle first: its idle is the first clip under the baby,
    // whose frames give the footsteps.
    eng::GameObject* stand = eng::GameObject::Create("Stand", &go->transform());
    AddAnim(stand->transform(), "idle", Clip(who + "/idle"), true, true, 10 + i);
    turtle->swfAnim = stand->AddComponent<SwfSimpleAnimator>();
    eng::GameObject* flying = eng::GameObject::Create("Flying", &go->transform());
    // Order 20 draws a leaping turtle in front of the ones still queuing, which use 10 to 12.
    PlaceClip("Fly", Clip(who + "/fly"), {0, 0, 0}, 1, "Character", 20, &flying->transform());
    auto* anim = flying->AddComponent<eng::KeyframeAnimation>();
    anim->set_animation(tilt);
    // Only "Stand" is visible at first; with both children active the turtle would be drawn twice.
    flying->SetActive(false);
    turtle->flyingTurtleAnim = anim;
    // The gauge, the water and the camera zoom are single objects shared by the three turtles, so
    // a change made through one turtle shows for the others too.
    turtle->guageSlider = gauge;
    turtle->floorCollider = floor;
    turtle->camZoomIn = zoom;
    // The list keeps the order of the queue, grandpa first.
    jump->turtles.push_back(turtle);

    eng::VectorClipController* splash =
        PlaceClip("Splash" + std::to_string(i), Clip("splash"), {0, kWaterTop, 0}, 1.2f, "Effect", 0, &root);
    // A splash that could not be placed adds no entry, so the list can be shorter than the list of
    // turtles and has to be read by its own size.
    if (splash) {
      splash->set_loopMode(eng::ClipLoopMode::Once);
      splash->gameObject().SetActive(false);
      jump->dropEffectSwfClips.push_back(splash->GetComponent<eng::VectorClip>());
    }
  }

  eng::GameObject* target = eng::GameObject::Create("FlyTarget", &root);
  target->transform().set_position(kFlyTarget);
  jump->flyTargetTransform = &target->transform();
  eng::SpriteRenderer* star = Place("Star", SpriteOr(Art("star"), {1, 0.83f, 0.36f, 1}, {2, 2}),
                                    {5.0f, kWaterTop + 0.9f, 0}, "Middleground", 9, &root);
  // Bobs without end between 0.9 and 1.2 above the water line, one second each way. The tween
  // starts from the current height, so the star must be placed first.
  eng::Tween::MoveY(star->transform(), kWaterTop + 1.2f, 1.0f).SetLoops(-1, eng::LoopType::Yoyo);
  jump->starObj = &star->gameObject();

  // The tutorial: a hand pressing on grandpa; a tap anywhere starts the play.
  eng::GameObject* tutorial = eng::GameObject::Create("Tutorial", &root);
  eng::SpriteRenderer* hand = Place("Hand", SpriteOr("Art/Guide/hand", kWhite, {1.5f, 1.5f}),
                                    {kQueue[0].x + 0.3f, kQueue[0].y + 0.2f, 0}, "WorldUI", 5, &tutorial->transform());
  // Shrinks to 0.85 and back in half a second each way, which makes one press per second.
  eng::Tween::Scale(hand->transform(), 0.85f, 0.5f).SetLoops(-1, eng::LoopType::Yoyo);
  tutorial->AddComponent<eng::SortingGroup>()->set_sortingLayerName("WorldUI");
  tutorial->AddComponent<VisualBounds>()->scale = {24, 10};
  // The tap area sits on the parent and not on the hand, so it keeps its size while the hand
  // pulses.
  jump->tutorialUserInput = AddTapArea(*tutorial, {24, 10});
  jump->tutorialObj = tutorial;

  // The splash into the next scene, at the middle of the screen.
  eng::VectorClipController* transfer = PlaceClip("Transfer", Clip("transfer"), {0, 0, 0}, 1, "Effect", 50, &root);
  // If the clip is missing, sceneTransferEffect is simply not set here.
  if (transfer) {
    transfer->set_loopMode(eng::ClipLoopMode::Once);
    transfer->gameObject().SetActive(false);
    jump->sceneTransferEffect = &transfer->gameObject();
  }
  jump->camFollow = follow;
}

// --- Turtle_Sea ---

constexpr int kLanes = 5;
// With five lanes the centres are -5.2, -2.6, 0, 2.6 and 5.2. The turtle's box is 1.8 wide and an
// item's 1.3, so they touch only within 1.55 of each other; an item in the next lane passes by.
// Keep the spacing above that sum.
constexpr float kLaneSpacing = 2.6f;
constexpr float kLaneY = -3.0f;
constexpr float kSpawnY = 6.5f;
constexpr const char* kFloorTile = "Chapters/Turtle/SwimFloorTile";
constexpr const char* kRaysTile = "Chapters/Turtle/SwimRaysTile";
constexpr const char* kItem = "Chapters/Turtle/SwimItem";
// Each entry is also the file name of its picture under kArt, so a new kind of trash needs art of
// the same name.
constexpr const char* kTrash[] = {"broom", "fishing_rod", "can", "bottle", "boot"};

void RegisterItem() {
  if (eng::Templates::IsRegistered(kItem)) return;
  // One template serves for both fish and trash: each item carries both children, and the swim
  // game holds the clips and pictures to dress them with.
  eng::Templates::Register(kItem, [](eng::GameObject& root) {
    root.AddComponent<eng::BoxCollider2D>(eng::Vec2{1.3f, 1.1f});
    root.AddComponent<InteractableObject>();
    root.AddComponent<MovePosition>();
    eng::GameObject* fish = eng::GameObject::Create("Fish", &root.transform());
    eng::GameObject* clip = eng::GameObject::Create("Clip", &fish->transform());
    // If this first fish cannot be loaded, "Clip" stays without a player, yet the item keeps its
    // collider and its other components.
    if (std::shared_ptr<eng::ClipAsset> asset = LoadClip(Clip("fish_0"))) {
      eng::VectorClipController* player = eng::AddClipPlayer(*clip, asset);
      player->set_loopMode(eng::ClipLoopMode::Loop);
      player->autoPlay = true;
      clip->GetComponent<eng::VectorClip>()->set_sortingLayerName("Character");
      clip->GetComponent<eng::VectorClip>()->set_sortingOrder(5);
    }
    eng::GameObject* trash = eng::GameObject::Create("Trash", &root.transform());
    // No sprite is set here; the pictures are in the game's trashSprites list.
    auto* picture = trash->AddComponent<eng::SpriteRenderer>();
    picture->set_sortingLayerName("Character");
    picture->set_sortingOrder(5);
    // Added last, when both children it may need are already in place.
    root.AddComponent<TurtleFish>();
  });
}

// A display board at the top of the screen: a blue pill with a white label
// (the pill art drawn whole, no slicing seams). Not a button: it takes no touch.
eng::Text* AddCornerLabel(eng::RectTransform& ui, const std::string& name, eng::Vec2 anchor, eng::Vec2 at) {
  eng::RectTransform* panel = CreateRect(name, ui, anchor, at, {320, 136});
  AddImage(*panel, "UI/Buttons/pill_blue", kWhite)->raycastTarget = false;
  // BuildSea reaches the panel as the parent of the returned text, so the label has to stay a
  // direct child of it.
  eng::RectTransform* label = CreateStretched("Label", *panel, 10, 18, 10, 10);
  LabelStyle style;
  style.fontSize = 64;
  style.color = kWhite;
  style.wrap = false;
  return AddLabel(*label, "", style);
}

void BuildSea() {
  ChapterScene scene = BeginChapterScene();
  AddTurtleSwimSounds(*scene.audio);
  AddTurtleCutScene02Sounds(*scene.audio);
  // These three registrations must come before the strips and the spawner below, which look the
  // templates up by path.
  RegisterTile(kFloorTile, Art("swim_floor"), "Background", 0);
  RegisterTile(kRaysTile, Art("swim_rays"), "Foreground", 0);
  RegisterItem();

  auto* swim = AddStep<Turtle_Swim>(scene, "Turtle_Swim");
  swim->gameObject().AddComponent<Timer>();
  eng::Transform& root = swim->transform();
  // Both strips run downwards, so the turtle seems to swim up although it stays at its height. The
  // different speeds, 1.0 and 0.8, set the floor and the light rays apart in depth.
  swim->backGroundMovers.push_back(AddStrip(root, "Floor", kFloorTile, {0, -1}, 1.0f, 10, 3));
  swim->backGroundMovers.push_back(AddStrip(root, "Rays", kRaysTile, {0, -1}, 0.8f, 10, 3));

  for (int i = 0; i < kLanes; ++i) {
    // Centred on the screen: the middle lane is the turtle's first.
    const float x = (static_cast<float>(i) - static_cast<float>(kLanes - 1) / 2) * kLaneSpacing;
    eng::GameObject* lane = eng::GameObject::Create("Lane" + std::to_string(i), &root);
    lane->transform().set_position({x, kLaneY, 0});
    swim->turtleLineTransforms.push_back(&lane->transform());
    // Each spot has the index and the x of its lane, so what drops straight down from spot 3
    // arrives in lane 3.
    eng::GameObject* spot = eng::GameObject::Create("Spot" + std::to_string(i), &root);
    spot->transform().set_position({x, kSpawnY, 0});
    swim->fishGenSpots.push_back(&spot->transform());
  }

  eng::GameObject* turtleObj = eng::GameObject::Create("Turtle", &root);
  // Starts at x 0, which is a lane only while their number is odd. Four lanes would lie at -3.9,
  // -1.3, 1.3 and 3.9, with none under the turtle.
  turtleObj->transform().set_position({0, kLaneY, 0});
  turtleObj->AddComponent<eng::BoxCollider2D>(eng::Vec2{1.8f, 2.0f});
  auto* swimmer = turtleObj->AddComponent<TurtleSwim>();
  if (eng::VectorClipController* body =
          PlaceClip("Body", Clip("swim"), {0, 0, 0}, 0.8f, "Character", 10, &turtleObj->transform()))
    swimmer->swfClip = body->GetComponent<eng::VectorClip>();
  if (eng::VectorClipController* trail =
          PlaceClip("Trail", Clip("bubble_trail"), {0, -0.6f, 0}, 1, "Character", 11, &turtleObj->transform())) {
    trail->set_loopMode(eng::ClipLoopMode::Once);
    trail->gameObject().SetActive(false);
    swimmer->bubbleClip = trail;
  }
  swim->turtle = swimmer;

  eng::GameObject* items = eng::GameObject::Create("Items", &root);
  auto* controller = items->AddComponent<InteractableObjectController>();
  // The spawner receives the item component of the template's prototype, not of an object in the
  // scene. RegisterItem must have run before this.
  controller->SetInteractableObject(eng::Templates::Prototype(kItem)->GetComponent<InteractableObject>());
  controller->genTime = 1.1f;
  controller->deviation = 0.3f;
  controller->lifeTime = 7;
  swim->interactableObjCtrl = controller;
  // Clips that fail to load are skipped, so the list may hold fewer than three.
  for (int i = 0; i < 3; ++i)
    if (std::shared_ptr<eng::ClipAsset> fish = LoadClip(Clip("fish_" + std::to_string(i))))
      swim->fishSwfClipAssets.push_back(fish);
  for (const char* trash : kTrash) swim->trashSprites.push_back(SpriteOr(Art(trash), kWhite, {1.5f, 1.5f}));

  eng::GameObject* field = eng::GameObject::Create("Field", &root);
  // Touches are taken by the whole field, so the player need not hit the turtle itself.
  swim->userInput = AddTapArea(*field, {24, 10});

  if (eng::VectorClipController* pop = PlaceClip("EatPop", Clip("eat_pop"), {0, 0, 0}, 1, "Effect", 0, &root)) {
    pop->set_loopMode(eng::ClipLoopMode::Once);
    pop->gameObject().SetActive(false);
    swim->bubblePopEffect = pop;
  }

  eng::Text* score = AddCornerLabel(*scene.ui, "Score", {1, 1}, {-200, -110});
  // On the panels: hiding a display hides its board too.
  eng::GameObject& scoreBoard = score->transform().parent()->gameObject();
  auto* scoreUI = scoreBoard.AddComponent<ScoreTextUI>();
  scoreUI->scoreText = score;
  swim->scoreTextUI = scoreUI;
  eng::Text* time = AddCornerLabel(*scene.ui, "Time", {0.5f, 1}, {0, -110});
  auto* timeUI = time->transform().parent()->gameObject().AddComponent<TimerUI>();
  timeUI->timerText = time;
  swim->timeUI = timeUI;

  // The cue names the narration key that AddTurtleCutScene02Sounds added above; the two strings
  // must stay equal or the film plays without its voice.
  AddCutSceneStep(scene, "CutScene02", Clip("cutscene_2"), {{0, "turtle_cutscene_2"}}, 0.3f);
}

}  // namespace

// Only stores the builders under their scene names. Nothing is created until one of them runs, and
// the templates too are registered only then.
void RegisterTurtleScenes() {
  eng::SceneManager::Register(kTurtleBeachScene, [] { BuildBeach(); });
  eng::SceneManager::Register(kTurtleShoreScene, [] { BuildShore(); });
  eng::SceneManager::Register(kTurtleSeaScene, [] { BuildSea(); });
}

}  // namespace nautilo::content
