/*
 * Builds the seal chapter's three scenes in code and registers them by name with the scene
 * manager. Each builder begins a chapter scene, lays the beach, adds keyed sounds to the scene's
 * audio object, then adds its steps in playing order and fills in the fields of the game component
 * on the playable step. Animals, crabs and the castle come from Creature(), which stacks
 * alternative clips under one object and gives it an animator; AddTapArea() then makes it
 * touchable where needed. Crabs and rhythm notes are templates instead, registered before the game
 * is wired to them. The rules of play are in the game components; what is set here is their
 * layout, timing and references.
 */
#include "content/scenes/seal/seal_scenes.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/scenes/common/chapter_scene.h"
#include "content/scenes/common/scene_art.h"
#include "content/scenes/seal/seal_sounds.h"
#include "content/templates/widgets/ui_kit.h"
#include "eng/anim/clip_asset.h"
#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/audio/audio_clip.h"
#include "eng/audio/audio_source.h"
#include "eng/physics/physics.h"
#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/templates.h"
#include "eng/tween/tween.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_mask_2d.h"
#include "eng/ui/slider.h"
#include "game/chapters/minigames/rhythm_game.h"
#include "game/chapters/seal/sand_castle.h"
#include "game/chapters/seal/seal.h"
#include "game/chapters/seal/seal_find_game.h"
#include "game/chapters/seal/seal_jump_game.h"
#include "game/chapters/seal/seal_rhythm_game.h"
#include "game/input/collision_event_once.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"
#include "game/input/user_input.h"
#include "game/presentation/flash_object.h"
#include "game/presentation/guide_hand_click.h"
#include "game/presentation/smooth_slider.h"
#include "game/presentation/swf_simple_animation.h"
#include "game/presentation/swf_simple_animator.h"

namespace nautilo::content {

namespace {

// These keys are used twice, once to register a template and once to fetch it, so both uses must
// go through the constant.
constexpr const char* kNormalCrabPath = "Chapters/Seal/NormalCrab";
constexpr const char* kFeverCrabPath = "Chapters/Seal/FeverCrab";
constexpr const char* kNotePath = "Chapters/Seal/RhythmNote";

// The family, left to right in the jump and song games.
struct Member {
  // Completes the clip paths, so "dad" gives "Clips/Animals/Seal/dad_idle", and also selects the
  // body size in AddSeal.
  const char* who;
  // Names the scene object and is joined to the names of its parts, as in "DadShadow" or
  // "LaneDad".
  const char* name;
  // The column's centre, shared by the seal, its shadow, and the lane, ring and marks of the song,
  // so that they line up.
  float x;
};
// The order is relied on by index: BuildJumpScene takes entries 1 and 0 as baby and dad for the
// way back, and both tutorial hands are placed from entry 0.
constexpr Member kFamily[3] = {{"dad", "Dad", -5.0f}, {"baby", "Baby", 0.0f}, {"mom", "Mom", 5.0f}};

eng::Color Sand() { return eng::Color::FromRgba8(0xF6, 0xD9, 0xA0); }

void PlaceBeach() {
  Place("Beach", SpriteOr("Art/Chapters/Seal/bg_beach", Sand(), {24, 10}), {0, 0, 0}, "Background", 0);
}

// A creature (T: a FlashObject) under `parent` whose alternatives are the
// clips `anims` (name, path; the first shown and looping, the rest once),
// with its animator; nullptr-free even when a clip is not baked.
template <class T> T* Creature(const std::string& name, eng::Transform& parent, eng::Vec3 at, float scale,
                               const std::vector<std::pair<std::string, std::string>>& anims, int order,
                               bool loopAll = false) {
  // The object itself carries the position, the scale and the behaviour, while each clip is a
  // child at its origin with scale 1. Switching clips therefore leaves the creature's place and
  // size alone.
  eng::GameObject* go = eng::GameObject::Create(name, &parent);
  go->transform().set_localPosition(at);
  go->transform().set_localScale({scale, scale, 1});
  for (size_t i = 0; i < anims.size(); ++i) {
    eng::VectorClipController* clip =
        PlaceClip(anims[i].first, anims[i].second, {0, 0, 0}, 1.0f, "Character", order, &go->transform());
    // A clip that could not be placed is skipped, so it gets no child and no name for the animator
    // to find. The creature is still returned with its component and animator set.
    if (!clip) continue;
    clip->set_loopMode(i == 0 || loopAll ? eng::ClipLoopMode::Loop : eng::ClipLoopMode::Once);
    // The child is known to the animator by this name, which must be the one the game asks for,
    // such as "jump" or "finish".
    clip->gameObject().AddComponent<SwfSimpleAnimation>()->animName = anims[i].first;
    // Leaves one alternative visible at the start; without it the clips would be drawn over each
    // other.
    clip->gameObject().SetActive(i == 0);
  }
  // Added after the loop, so the alternatives are already in place under the object when the
  // component and the animator arrive.
  T* creature = go->AddComponent<T>();
  creature->animator = go->AddComponent<SwfSimpleAnimator>();
  return creature;
}

// A tap area of `size` on the creature's own object.
void AddTapArea(FlashObject& creature, eng::Vec2 size, eng::Vec2 offset = {0, 0}) {
  // The collider and the input sit on the same object, and the creature keeps the input so that
  // its game can listen for taps on it.
  auto* box = creature.gameObject().AddComponent<eng::BoxCollider2D>(size);
  box->set_offset(offset);
  creature.input = creature.gameObject().AddComponent<UserInput>();
}

// The hint hand tapping at `at`.
eng::GameObject* AddTutorialHand(eng::Transform& parent, eng::Vec3 at) {
  eng::GameObject* tutorial = eng::GameObject::Create("Tutorial", &parent);
  tutorial->transform().set_localPosition(at);
  auto* hand = tutorial->AddComponent<Guide_HandClick>();
  hand->awakeDelay = 0.5f;
  // The picture is a child set 0.4 right of and 0.6 below the given point. The guide receives the
  // picture's transform, so the parent can keep marking the spot.
  eng::SpriteRenderer* icon = Place("Hand", SpriteOr("Art/Guide/hand", eng::Color::White(), {1.6f, 1.6f}),
                                    {0.4f, -0.6f, 0}, "Effect", 50, &tutorial->transform());
  hand->icon = &icon->transform();
  return tutorial;
}

// --- Seal_Find ---------------------------------------------------------------

void BuildFindScene() {
  ChapterScene scene = BeginChapterScene();
  PlaceBeach();
  // Both steps of this scene share one audio object, so the film's keys and the game's keys are
  // added side by side.
  AddSealIntroSounds(*scene.audio);
  AddSealFindSounds(*scene.audio);
  // Steps play in the order they are added, so the film must come before the game. The cues name
  // sound keys, and both are added by AddSealIntroSounds.
  AddCutSceneStep(scene, "Opening", "Clips/Chapters/Seal/opening", {{0, "bgm_seal"}, {6, "seal_zuri_intro"}});

  auto* game = AddStep<SealFindGame>(scene, "SealFindGame");
  eng::Transform& root = game->transform();
  game->rollingSpeed = 2.6f;
  game->rollingTime = 0.6f;
  game->crabMoveDuration = 1.6f;

  // The castle, its tap area the whole castle; the crab peeks from behind it.
  auto* castle = Creature<SandCastle>("SandCastle", root, {5.2f, -1.2f, 0}, 1.0f, {}, 0);
  // The castle passes no clips to Creature(), so this still picture is its whole look. At order 10
  // it covers the crab, which lies on the same layer at order 5.
  Place("Castle", SpriteOr("Art/Chapters/Seal/sand_castle", Sand(), {3.3f, 3.1f}), {0, 0, 0}, "Middleground", 10,
        &castle->transform());
  AddTapArea(*castle, {3.4f, 3.4f}, {0, 0.4f});
  castle->rotateMin = 45;
  castle->rotateMax = 135;
  castle->distance = 1.1f;
  castle->shakeDuration = 0.6f;
  castle->shakeStrength = 0.12f;
  castle->shakeVibrato = 12;
  castle->shakeRandomness = 60;
  eng::VectorClipController* peek = PlaceClip("PeekCrab", "Clips/Chapters/Seal/crab_snap", {0, 0.3f, 0}, 0.3f,
                                              "Middleground", 5, &castle->transform());
  // Without the clip the castle keeps no crab and the game has one object fewer to hide; the rest
  // of the scene is still built.
  if (peek) {
    peek->set_loopMode(eng::ClipLoopMode::Once);
    castle->crab = &peek->transform();
    castle->crabClipController = peek;
    game->hideObjs.emplace_back(&peek->gameObject());
  }
  game->sandCastle = castle;

  // The family huddles at the start; each rolls to its place by the castle.
  const eng::Vec3 start{-6.0f, -2.9f, 0};
  game->start = &eng::GameObject::Create("Start", &root)->transform();
  // The marker has the same place as the first animal in the row, so a distance measured from it
  // matches where the huddle stands.
  game->start->set_localPosition(start);
  // Paired by index with the names below: dad stops at 2.7, nearest the castle at 5.2, mom at 1.0
  // and baby at -0.6.
  const float goals[3] = {2.7f, 1.0f, -0.6f};
  // Largest first, which is not the order of kFamily. Both the draw order and the step nearer the
  // viewer grow with this index.
  const char* order[3] = {"dad", "mom", "baby"};
  // Each pass adds one animal and one goal, so entry i of both lists is the same seal. For i = 0,
  // 1, 2 the draw orders are 20, 22 and 24, and the waiting heights are -2.9, -3.25 and -3.6.
  for (int i = 0; i < 3; ++i) {
    const std::string who = order[i];
    auto* animal = Creature<FlashObject>(
        "Roll_" + who, root, start, 0.62f,
        {{"roll", "Clips/Animals/Seal/" + who + "_roll"}, {"finish", "Clips/Animals/Seal/" + who + "_finish"}},
        20 + 2 * i, true);
    // Waiting, the roll stands still; the game turns it when the animal rolls.
    if (animal->transform().childCount() > 0)
      if (auto* roll = animal->transform().GetChild(0)->GetComponent<eng::VectorClipController>()) roll->GotoAndStop(0);
    // The smaller ones wait a step nearer, drawn in front (the same x: at rest).
    animal->transform().set_localPosition(start + eng::Vec3(0, -0.35f * static_cast<float>(i), 0));
    game->animals.emplace_back(animal);
    eng::GameObject* goal = eng::GameObject::Create("Goal_" + who, &root);
    // Uses the common start height and not the animal's own lowered one, so the three goals are
    // level at -2.9.
    goal->transform().set_localPosition({goals[i], start.y, 0});
    game->goals.emplace_back(&goal->transform());
  }

  // The finale: the crab walks out of the castle door, dances, walks home.
  const eng::Vec3 door{5.2f, -2.3f, 0};
  auto* crab = Creature<FlashObject>(
      "FinaleCrab", root, door, 0.34f,
      {{"walk", "Clips/Chapters/Seal/crab_walk"}, {"finish", "Clips/Chapters/Seal/crab_finish"}}, 40, true);
  // Built hidden, since the crab belongs to the finale and would otherwise stand at the door
  // through the whole game.
  crab->gameObject().SetActive(false);
  game->crab = crab;
  // The ends of the crab's walk are empty objects under the step, so the game reads them as
  // transforms in the same space as the crab. The goal lies 0.6 left of and 1.3 below the door.
  game->crabStart = &eng::GameObject::Create("CrabStart", &root)->transform();
  game->crabStart->set_localPosition(door);
  game->crabGoal = &eng::GameObject::Create("CrabGoal", &root)->transform();
  game->crabGoal->set_localPosition({4.6f, -3.6f, 0});
  eng::GameObject* finish = eng::GameObject::Create("FinishAnim", &root);
  // The sparkles run from x = 3.2 to 7.2 above the castle, alternating between heights 1.2 and
  // 2.0.
  for (int i = 0; i < 5; ++i)
    PlaceClip("Sparkle" + std::to_string(i), "Clips/Effects/sparkle", {3.2f + 1.0f * i, 1.2f + (i % 2) * 0.8f, 0}, 1.0f,
              "Effect", 10, &finish->transform());
  // Hiding the parent hides the five sparkles together, so the game needs just this one reference
  // to show them.
  finish->SetActive(false);
  game->finishAnim = finish;
  game->tutorial = AddTutorialHand(root, {5.6f, -1.0f, 0});
}

// --- Seal_Jump ---------------------------------------------------------------

// A running crab: its clip, its pass box and check, as a template. The
// fever crab glows gold behind.
void RegisterCrabTemplate(const char* path, bool fever) {
  // The flag is captured by value because the builder is kept by the registry and can run after
  // this function has returned.
  eng::Templates::Register(path, [fever](eng::GameObject& root) {
    root.transform().set_localScale({0.32f, 0.32f, 1});
    if (fever) {
      eng::SpriteRenderer* glow =
          Place("Glow", SpriteOr("Art/Chapters/Seal/fever_glow", eng::Color(1, 0.9f, 0.4f, 0.5f), {4.4f, 3.3f}),
                {0, 0.3f, 0}, "Middleground", 25, &root.transform());
      // Well beyond the crab's own outline, so a fever crab reads at a glance.
      glow->transform().set_localScale({1.9f, 1.9f, 1});
    }
    PlaceClip("Walk", "Clips/Chapters/Seal/crab_walk", {0, 0, 0}, 1.0f, "Character", 60, &root.transform());
    auto* box = root.AddComponent<eng::BoxCollider2D>(eng::Vec2{3.6f, 1.8f});
    // A trigger reports overlaps without pushing, so a crab can pass through the seals' body
    // boxes.
    box->set_isTrigger(true);
    root.AddComponent<InteractableObject>();
    // Watches the box made above, so the check and the shape it tests belong to the same crab.
    root.AddComponent<CollisionEventOnce>()->col = box;
  });
}

// The gauge: a frame with a fill, top middle of the scene's screen.
SmoothSlider* AddGauge(eng::RectTransform& ui) {
  eng::Slider* bar = CreateProgressBar("Gauge", ui, {0.5f, 1}, {0, -90}, {760, 90}, 16);
  // The smoothing component shares the bar's object, and the game is given this component in place
  // of the bare slider.
  return bar->gameObject().AddComponent<SmoothSlider>();
}

// One seal of the row: idle and jump, its shadow, a big tap area, and the
// smaller body box the crabs are checked against.
Seal* AddSeal(eng::Transform& root, const Member& m, float groundY) {
  const std::string who = m.who;
  auto* seal = Creature<Seal>(
      m.name, root, {m.x, groundY, 0}, 0.78f,
      {{"idle", "Clips/Animals/Seal/" + who + "_idle"}, {"jump", "Clips/Animals/Seal/" + who + "_jump"}}, 30);
  AddTapArea(*seal, {3.6f, 4.6f}, {0, 0.3f});
  // One factor shrinks the body box, its offset and the shadow together. For baby, 0.62 gives a
  // box of about 1.36 by 1.49, lowered by 0.31.
  const float size = who == "dad" ? 1.0f : who == "mom" ? 0.85f : 0.62f;
  // The body box is on a child of its own to keep it apart from the larger tap box on the seal.
  // BuildJumpScene finds it by the name "Body", so the two strings must agree.
  eng::GameObject* body = eng::GameObject::Create("Body", &seal->transform());
  auto* box = body->AddComponent<eng::BoxCollider2D>(eng::Vec2{2.2f * size, 2.4f * size});
  box->set_offset({0, -0.5f * size});
  box->set_isTrigger(true);
  // Collects the idle and jump clips, hidden ones included, since the loop goes over the children
  // by index. "Body" has no clip and drops out.
  for (int i = 0; i < seal->transform().childCount(); ++i)
    if (auto* clip = seal->transform().GetChild(i)->GetComponent<eng::VectorClip>()) seal->clips.emplace_back(clip);
  seal->jumpPower = 2.6f;
  seal->jumpDuration = 0.8f;
  // Placed under the step and not under the seal, so it stays on the ground when the seal's own
  // object rises. For dad at ground -2 it lies at -3.45 with scale 1.2; for baby, at about -2.9
  // with scale 0.86.
  eng::VectorClipController* shadow =
      PlaceClip(m.name + std::string("Shadow"), "Clips/Chapters/Seal/shadow", {m.x, groundY - 1.45f * size, 0},
                0.9f * size + 0.3f, "Middleground", 20, &root);
  if (shadow) {
    shadow->set_loopMode(eng::ClipLoopMode::Once);
    seal->shadow = shadow->gameObject().AddComponent<SwfSimpleAnimation>();
    seal->shadow->animName = "land";
  }
  return seal;
}

void BuildJumpScene() {
  ChapterScene scene = BeginChapterScene();
  PlaceBeach();
  AddSealJumpSounds(*scene.audio);
  // Both templates must be registered before their prototypes are fetched further down, as the
  // results are used there without a null test.
  RegisterCrabTemplate(kNormalCrabPath, false);
  RegisterCrabTemplate(kFeverCrabPath, true);

  auto* game = AddStep<SealJumpGame>(scene, "SealJumpGame");
  eng::Transform& root = game->transform();
  constexpr float kGround = -2.0f;
  constexpr float kCrabY = -3.3f;
  for (const Member& m : kFamily) {
    game->seals.emplace_back(AddSeal(root, m, kGround));
  }
  // Walks the seals in the order they were added, so the check points run dad, baby, mom, as a
  // crab coming from the left meets them.
  for (const eng::Handle<Seal>& h : game->seals) {
    Seal* seal = h.get();
    eng::Collider2D* body = nullptr;
    for (int i = 0; i < seal->transform().childCount(); ++i)
      if (seal->transform().GetChild(i)->gameObject().name() == "Body")
        body = seal->transform().GetChild(i)->GetComponent<eng::Collider2D>();
    // Pairs the seal's transform with the body box, not with the tap box, so a touch area larger
    // than the seal does not count as a hit.
    game->rightMoveCheckPoints.push_back({&seal->transform(), body});
  }
  // Fever crabs turn between baby and mom and come back past baby and dad.
  game->leftMoveCheckPoints = {game->rightMoveCheckPoints[1], game->rightMoveCheckPoints[0]};
  game->leftPosition = {-11, kCrabY, 0};
  game->rightPosition = {11, kCrabY, 0};
  // Between baby at x = 0 and mom at x = 5, which is why the way back needs just the check points
  // of baby and dad.
  game->returnPosition = {2.6f, kCrabY, 0};
  game->normalGenTime = 3.2f;
  game->feverGenTime = 2.4f;
  game->normalSpeed = 0.22f;
  game->feverSpeed = 0.3f;
  // With one point added at a time, ten successes fill the score.
  game->maxScore = 10;
  game->addScore = 1;

  auto* crabs = eng::GameObject::Create("Crabs", &root)->AddComponent<InteractableObjectController>();
  crabs->lifeTime = 12;
  crabs->deviation = 0.5f;
  game->genController = crabs;
  eng::GameObject* area = eng::GameObject::Create("GenArea", &root);
  area->transform().set_localPosition({-10.5f, kCrabY, 0});
  // The field takes a collider, so the spawn point is given as a box of almost no size: a place
  // picked inside it is practically always x = -10.5 at the crabs' height.
  auto* areaBox = area->AddComponent<eng::BoxCollider2D>(eng::Vec2{0.01f, 0.01f});
  areaBox->set_isTrigger(true);
  game->genArea = areaBox;
  game->normalCrab = eng::Templates::Prototype(kNormalCrabPath)->GetComponent<InteractableObject>();
  game->feverCrab = eng::Templates::Prototype(kFeverCrabPath)->GetComponent<InteractableObject>();

  game->scoreUI = AddGauge(*scene.ui);

  // Nine sparkles, from x = -7 to 7 in steps of 1.75 and staggered over three heights, hang from
  // one parent that starts at y = 7. Moving that parent moves the whole shower.
  eng::GameObject* clear = eng::GameObject::Create("GameClearEffect", &root);
  clear->transform().set_localPosition({0, 7, 0});
  for (int i = 0; i < 9; ++i)
    PlaceClip("Sparkle" + std::to_string(i), "Clips/Effects/sparkle", {-7.0f + 1.75f * i, (i % 3) * 1.2f, 0}, 1.4f,
              "Effect", 10, &clear->transform());
  game->gameClearEffect = &clear->transform();
  eng::VectorClipController* ending =
      PlaceClip("EndingAnimation", "Clips/Chapters/Seal/jump_ending", {0, 0, 0}, 1.0f, "CutScene", 0, &root);
  // The object and the clip are handed over together, so either both fields are set or neither is.
  if (ending) {
    ending->set_loopMode(eng::ClipLoopMode::Once);
    ending->gameObject().SetActive(false);
    game->endingAnimation = &ending->gameObject();
    game->endingClip = ending;
  }
  game->tutorial = AddTutorialHand(root, {kFamily[0].x + 0.6f, kGround - 0.2f, 0});
}

// --- Seal_Rhythm ---------------------------------------------------------------

void RegisterNoteTemplate() {
  eng::Templates::Register(kNotePath, [](eng::GameObject& root) {
    Place("Ball", SpriteOr("Art/Animals/Seal/ball", eng::Color(1, 0.4f, 0.4f, 1), {1.0f, 1.0f}), {0, 0, 0}, "Effect",
          20, &root.transform());
    root.transform().set_localScale({1.3f, 1.3f, 1});
  });
}

void BuildRhythmScene() {
  ChapterScene scene = BeginChapterScene();
  PlaceBeach();
  AddSealRhythmSounds(*scene.audio);
  // The closing film plays in this same scene, so its sounds go on the same audio object. Both
  // sets contain "clap", which is added once.
  AddSealOutroSounds(*scene.audio);
  RegisterNoteTemplate();

  auto* step = AddStep<SealRhythmGame>(scene, "SealRhythmGame");
  eng::Transform& root = step->transform();
  // The rhythm game and its song share a child object, separate from the step component that wraps
  // them.
  eng::GameObject* gameObject = eng::GameObject::Create("RhythmGame", &root);
  auto* game = gameObject->AddComponent<RhythmGame>();
  auto* song = gameObject->AddComponent<eng::AudioSource>();
  // A song that is not found leaves the source without a clip; the lanes and seals are still
  // built.
  song->set_clip(eng::Resources::LoadOrNull<eng::AudioClip>("Sound/BGM/bgm_seal_rhythm"));
  game->music = song;
  game->notePrefab = std::make_shared<eng::Template>(kNotePath);
  game->distancePerBit = 2.2f;
  step->rhythmGame = game;

  constexpr float kHitY = 0.1f;
  constexpr float kSealY = -2.6f;
  // Each pass adds one entry to the line positions, the seals and the marks, so one index means
  // the same lane in the three lists.
  for (const Member& m : kFamily) {
    // Centred 3.9 above the hit line, half the lane's height of 7.8, so its lower edge ends
    // exactly at the ring.
    Place(std::string("Lane") + m.name, SpriteOr("Art/Chapters/Seal/lane", eng::Color(1, 1, 1, 0.3f), {1.7f, 7.8f}),
          {m.x, kHitY + 3.9f, 0}, "Middleground", 0, &root);
    Place(std::string("Ring") + m.name,
          SpriteOr("Art/Chapters/Seal/hit_ring", eng::Color(1, 0.7f, 0.2f, 1), {1.8f, 1.8f}), {m.x, kHitY, 0},
          "Middleground", 2, &root);
    eng::GameObject* zero = eng::GameObject::Create(std::string("Zero") + m.name, &root);
    zero->transform().set_localPosition({m.x, kHitY, 0});
    game->lineZeroTimePositions.emplace_back(&zero->transform());

    const std::string who = m.who;
    auto* seal = Creature<FlashObject>(
        m.name, root, {m.x, kSealY, 0}, 0.72f,
        {{"idle", "Clips/Animals/Seal/" + who + "_idle"}, {"jump", "Clips/Animals/Seal/" + who + "_jump"}}, 30);
    AddTapArea(*seal, {3.8f, 5.2f}, {0, 0.8f});
    step->seals.emplace_back(seal);

    SealRhythmGame::LineMarks marks;
    // The table points into the local marks, so the loop below can fill three differently named
    // fields with the same code.
    const std::pair<eng::Handle<eng::GameObject>*, const char*> kinds[] = {
        {&marks.perfect, "mark_perfect"}, {&marks.good, "mark_good"}, {&marks.miss, "mark_miss"}};
    for (const auto& [slot, art] : kinds) {
      eng::SpriteRenderer* mark =
          Place(std::string(art) + m.name, SpriteOr(std::string("Art/Chapters/Seal/") + art, kWhite, {2, 2}),
                {m.x, kHitY + 1.6f, 0}, "Effect", 30, &root);
      *slot = &mark->gameObject();
    }
    // Must follow the loop: the list receives a copy, and handles filled in later would not reach
    // it.
    step->marks.push_back(marks);
  }
  step->tutorial = AddTutorialHand(root, {kFamily[0].x + 0.6f, kSealY - 0.2f, 0});

  // Added after the game, so it plays last. Its cues use the keys from AddSealOutroSounds, with
  // "clap" used twice.
  AddCutSceneStep(scene, "Closing", "Clips/Chapters/Seal/closing",
                  {{4, "seal_zuri_outro"}, {30, "clap"}, {82, "clap"}});
}

void Register(const char* name, void (*build)(), const std::vector<std::string>& clips) {
  // Makes a repeated call harmless: a scene that is already known keeps its first definition.
  if (eng::SceneManager::IsRegistered(name)) return;
  eng::SceneDefinition definition(build);
  // The listed clips are tied to the scene's definition, so they can be loaded ahead of the
  // builder that places them.
  for (const std::string& clip : clips) definition.Preload<eng::ClipAsset>(clip);
  eng::SceneManager::Register(name, std::move(definition));
}

}  // namespace

// Every scene lists just a few of its clips for preloading. A new entry must repeat the path its
// builder uses exactly, or the preload serves nothing.
void RegisterSealScenes() {
  Register(kSealFindScene, &BuildFindScene,
           {"Clips/Chapters/Seal/opening", "Clips/Animals/Seal/dad_roll", "Clips/Chapters/Seal/crab_walk"});
  Register(kSealJumpScene, &BuildJumpScene, {"Clips/Animals/Seal/dad_jump", "Clips/Chapters/Seal/jump_ending"});
  Register(kSealRhythmScene, &BuildRhythmScene, {"Clips/Chapters/Seal/closing", "Clips/Animals/Seal/mom_jump"});
}

}  // namespace nautilo::content
