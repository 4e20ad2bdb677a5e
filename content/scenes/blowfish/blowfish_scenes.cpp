/*
 * Registers the templates for balloons, black fish and pops, and the chapter's two scenes: an
 * opening followed by the balloon game, and the shark game followed by a closing. A scene builder
 * starts a chapter scene, adds backdrop and sounds, and then adds its steps in playing order. A
 * step builder creates the objects and wires them into the step's fields; clips that play once
 * report their end to the step through a handle. The templates have to be registered before the
 * balloon step is built, because its generators and pop effects look them up.
 */
#include "content/scenes/blowfish/blowfish_scenes.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/scenes/blowfish/blowfish_sounds.h"
#include "content/scenes/common/chapter_scene.h"
#include "content/scenes/common/scene_art.h"
#include "content/templates/widgets/ui_kit.h"
#include "eng/anim/clip_asset.h"
#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/core/log.h"
#include "eng/physics/physics.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/contain.h"
#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/templates.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/slider.h"
#include "game/chapters/blowfish/blowfish_balloon_game.h"
#include "game/chapters/blowfish/blowfish_shark_game.h"
#include "game/input/interactable_object.h"
#include "game/presentation/guide_hand_click.h"
#include "game/presentation/swf_simple_animation.h"

namespace nautilo::content {

namespace {

constexpr const char* kFilms = "Clips/Chapters/Blowfish/";
constexpr const char* kArt = "Art/Chapters/Blowfish/";
constexpr const char* kBlowfishClips = "Clips/Animals/Blowfish/";
constexpr const char* kBalloonTemplate = "BlowFish/Balloon";
constexpr const char* kBlackFishTemplate = "BlowFish/BlackFish";
constexpr const char* kPopTemplate = "BlowFish/Pop";

constexpr eng::Color kBalloonFallback = eng::Color::FromRgba8(0xFF, 0x7F, 0x6E);
constexpr eng::Color kBlackFishFallback = eng::Color::FromRgba8(0x3B, 0x48, 0x63);

// ---- helpers ------------------------------------------------------------------

std::shared_ptr<eng::ClipAsset> ClipOrNull(const std::string& path) { return ChapterClipOrNull(path, "blowfish"); }

// A clip player on a new object under `parent` at local `at`.
eng::VectorClipController* AddClip(const std::string& name, eng::Transform& parent, const std::string& path,
                                   eng::Vec3 at, eng::Vec3 scale, const char* layer, int order, bool loop) {
  // The clip may be null here, and callers use the returned player without testing it, so a player
  // has to come back in that case too.
  return AddClipChild(name, parent, ClipOrNull(path), at, scale, layer, order, loop);
}

struct Anim {
  const char* name;  // the animator's key
  const char* clip;
  bool loop;
};

// A character whose alternative clips sit on children named by their keys
// (the first shown), under `look` (a child turned for facing) when given.
FlashObject* AddCharacter(FlashObject* character, eng::Transform& look, std::initializer_list<Anim> anims, float scale,
                          const char* layer, int order) {
  // The order of the list matters: its first clip is the pose the character starts in, and the
  // others wait switched off.
  bool first = true;
  for (const Anim& a : anims) {
    eng::VectorClipController* player =
        AddClip(a.name, look, a.clip, {0, 0, 0}, {scale, scale, 1}, layer, order, a.loop);
    player->gameObject().AddComponent<SwfSimpleAnimation>()->animName = a.name;
    player->gameObject().SetActive(first);
    first = false;
  }
  // Added after the children, so the animator finds them complete with their animName.
  character->animator = look.gameObject().AddComponent<SwfSimpleAnimator>();
  return character;
}

// A hand tapping at `at` (world), built hidden: the step shows it.
eng::GameObject* AddTapHint(eng::Transform& parent, eng::Vec3 at) {
  eng::GameObject* tutorial = eng::GameObject::Create("Tutorial", &parent);
  // The pivot puts the point 30% across and 95% up the picture on `at`, so the hand hangs below
  // the spot it taps.
  eng::SpriteRenderer* hand = Place("Hand", SpriteOr("Art/Guide/hand", kWhite, {1.5f, 1.5f}, {0.3f, 0.95f}), at,
                                    "WorldUI", 0, &tutorial->transform());
  auto* guide = tutorial->AddComponent<Guide_HandClick>();
  guide->icon = &hand->transform();
  guide->awakeDelay = 0.5f;
  tutorial->SetActive(false);
  return tutorial;
}

// ---- templates ----------------------------------------------------------------

void RegisterTemplates() {
  // The scenes can be registered again without replacing a template; each of the three has its own
  // check.
  if (!eng::Templates::IsRegistered(kBalloonTemplate))
    eng::Templates::Register(kBalloonTemplate, [](eng::GameObject& root) {
      // Has to sit on the root, because AddGenerator asks the prototype's root for it.
      root.AddComponent<InteractableObject>();
      // The game picks the colour: the first sprite drawer shows it.
      eng::SpriteRenderer* art =
          Place("Art", SpriteOr(std::string(kArt) + "balloon_red", kBalloonFallback, {1.5f, 2.25f}), {0, 0, 0},
                "Character", 5, &root.transform());
      art->transform().set_localScale({0.85f, 0.85f, 1});
    });
  if (!eng::Templates::IsRegistered(kBlackFishTemplate))
    eng::Templates::Register(kBlackFishTemplate, [](eng::GameObject& root) {
      root.AddComponent<InteractableObject>();
      // The first child is turned to face the way it swims.
      eng::GameObject* look = eng::GameObject::Create("Look", &root.transform());
      eng::SpriteRenderer* art =
          Place("Art", SpriteOr(std::string(kArt) + "blackfish", kBlackFishFallback, {2.3f, 1.7f}), {0, 0, 0},
                "Character", 6, &look->transform());
      art->transform().set_localScale({0.7f, 0.7f, 1});
    });
  if (!eng::Templates::IsRegistered(kPopTemplate))
    eng::Templates::Register(kPopTemplate, [](eng::GameObject& root) {
      // Plays once: a pop does not repeat.
      AddClip("Burst", root.transform(), std::string(kFilms) + "pop", {0, 0, 0}, {1, 1, 1}, "Effect", 0, false);
    });
}

// ---- the balloon game -----------------------------------------------------------

// Mipo wanders here, and the balloons and black fish come from here (world).
constexpr eng::Rect kWanderArea{-6.0f, -3.0f, 12.0f, 5.0f};
constexpr eng::Vec3 kBalloonAreaAt{0, -6.6f, 0};
constexpr eng::Vec2 kBalloonAreaSize{15.0f, 0.2f};
constexpr eng::Vec3 kLeftFishAreaAt{-10.5f, 0.8f, 0};
// Mirrors the left area. Both are 5 high about y = 0.8, so black fish enter between y = -1.7 and
// 3.3.
constexpr eng::Vec3 kRightFishAreaAt{10.5f, 0.8f, 0};
constexpr eng::Vec2 kFishAreaSize{0.2f, 5.0f};
constexpr float kBlowfishScale = 0.75f;
// The grip: a circle 2.8 units across (twice a finger); the body that pops
// things is the puffed blowfish without its spikes' tips.
constexpr float kGripRadius = 1.4f;
// Slightly smaller than the grip, so the finger can hold the blowfish a little outside the circle
// that pops things.
constexpr float kBodyRadius = 1.3f;

eng::Collider2D* AddArea(const char* name, eng::Vec3 at, eng::Vec2 size) {
  // A scene root, awake before the step reads its bounds.
  eng::GameObject* area = eng::GameObject::Create(name);
  area->transform().set_position(at);
  auto* box = area->AddComponent<eng::BoxCollider2D>(size);
  // A trigger, so the area never pushes against anything that passes through it.
  box->set_isTrigger(true);
  return box;
}

InteractableObjectController* AddGenerator(eng::Transform& root, const char* name, const char* templatePath,
                                           float genTime, float deviation, float lifeTime) {
  auto* g = eng::GameObject::Create(name, &root)->AddComponent<InteractableObjectController>();
  // Takes the component of the template's prototype, not of an instance in the scene, so the
  // template must be registered by then.
  g->SetInteractableObject(eng::Templates::Prototype(templatePath)->GetComponent<InteractableObject>());
  g->genTime = genTime;
  g->deviation = deviation;
  g->lifeTime = lifeTime;
  return g;
}

SmoothSlider* AddGauge(eng::Transform& root) {
  eng::RectTransform& hud = *CreateOverlayCanvas(&root, "UI");
  eng::RectTransform* gauge = CreateRect("Gauge", hud, {0.5f, 1}, {0, -95}, {840, 120});
  // The frame on a child: a slider that is not interactable dims the
  // picture on its own object.
  AddImage(*CreateStretched("Frame", *gauge), std::string(kArt) + "gauge_frame", kWhite)->raycastTarget = false;
  // The insets of 30 leave 840 - 60 = 780 by 120 - 60 = 60 for the fill inside the frame.
  eng::RectTransform* area = CreateStretched("FillArea", *gauge, 30, 30, 30, 30);
  eng::RectTransform* fill = CreateStretched("Fill", *area);
  // Like the frame and the icon, the fill takes no raycasts, so the gauge does not catch touches
  // meant for the game.
  AddImage(*fill, std::string(kArt) + "gauge_fill", kWhite)->raycastTarget = false;
  eng::RectTransform* icon = CreateRect("Icon", *gauge, {0, 0.5f}, {-20, 10}, {128, 160});
  AddImage(*icon, std::string(kArt) + "gauge_icon", kWhite)->raycastTarget = false;
  auto* slider = gauge->gameObject().AddComponent<eng::Slider>();
  // The slider sizes this rectangle to show its value, within the bounds of FillArea.
  slider->set_fillRect(fill);
  // A gauge, not a control: a finger on it moves nothing.
  slider->set_interactable(false);
  // Sits on the same object as the slider and is added after it, so the slider is already set up.
  return gauge->gameObject().AddComponent<SmoothSlider>();
}

void BuildBalloonStep(ChapterScene& scene) {
  auto* step = AddStep<BlowfishBalloonGame>(scene, "BlowfishBalloonGame");
  eng::Transform& root = step->transform();
  // Set first, since the generators further down take their intervals from it.
  step->gameData = std::make_shared<const BlowfishData>();
  // The sprites have the template's size, 1.5 by 2.25, so changing the colour does not change the
  // balloon's size. Their pivot is 63% up, about 1.42 from the bottom, which puts the balloon's
  // round part rather than its middle on the object's origin.
  for (const char* colour : {"red", "orange", "green", "blue", "purple", "pink"})
    step->balloonSprites.push_back(
        SpriteOr(std::string(kArt) + "balloon_" + colour, kBalloonFallback, {1.5f, 2.25f}, {0.5f, 0.63f}));
  step->bubblePopEffects = {eng::Resources::Load<eng::Template>(kPopTemplate)};

  // Mipo: the grip on the root, the body on a child, the clips under "Look"
  // (the wandering turns it to face its way).
  eng::GameObject* mipo = eng::GameObject::Create("Blowfish", &root);
  mipo->transform().set_localPosition({0, -0.5f, 0});
  auto* fish = mipo->AddComponent<Blowfish>();
  mipo->AddComponent<eng::CircleCollider2D>(kGripRadius);
  fish->input = mipo->AddComponent<UserInput>();
  eng::GameObject* body = eng::GameObject::Create("Body", &mipo->transform());
  fish->hitCollision = body->AddComponent<eng::CircleCollider2D>(kBodyRadius);
  // A trigger, so the body notices what it touches without pushing it away.
  fish->hitCollision->set_isTrigger(true);
  eng::GameObject* look = eng::GameObject::Create("Look", &mipo->transform());
  AddCharacter(fish, look->transform(),
               {{"idle", "Clips/Animals/Blowfish/idle", true}, {"angry", "Clips/Animals/Blowfish/puffed", true}},
               kBlowfishScale, "Character", 10);
  step->blowfish = fish;
  auto* wander = mipo->AddComponent<RandomMoveInRange>();
  // The rectangle starts at {-6, -3} and measures 12 by 5, so the blowfish wanders between x = -6
  // and 6 and y = -3 and 2.
  wander->randomMoveArea = kWanderArea;
  wander->changeMovePointTime = 3;
  wander->moveSpeed = 1.2f;
  // Only the Look turns; the grip and the body stay as they are.
  wander->rotateRoot = &look->transform();
  step->randomMove = wander;

  const BlowfishData& data = *step->gameData;
  step->balloonGenerator = AddGenerator(root, "Balloons", kBalloonTemplate, data.BalloonGenenateInterval(),
                                        data.BalloonGenerateDeviate(), 14);
  step->balloonGenArea = AddArea("BalloonArea", kBalloonAreaAt, kBalloonAreaSize);
  // Left and right use the same interval, deviation and lifetime, so neither side sends more fish
  // than the other; a change to one belongs in both.
  step->leftblackfishGenerator = AddGenerator(root, "LeftFish", kBlackFishTemplate, data.BlackfishGenenateInterval(),
                                              data.BlackfishGenerateDeviate(), 16);
  step->leftGenArea = AddArea("LeftFishArea", kLeftFishAreaAt, kFishAreaSize);
  step->rightblackfishGenerator = AddGenerator(root, "RightFish", kBlackFishTemplate, data.BlackfishGenenateInterval(),
                                               data.BlackfishGenerateDeviate(), 16);
  step->rightGenArea = AddArea("RightFishArea", kRightFishAreaAt, kFishAreaSize);

  step->scoreUI = AddGauge(root);

  // The end: a column of bubbles sweeps up through the screen, then Mipo hops
  // for joy; the hop's end completes the step.
  step->finishEffect =
      &Place("FinishEffect", SpriteOr(std::string(kArt) + "finish_bubbles", eng::Color(1, 1, 1, 0.3f), {6, 10.5f}),
             {0, -11, 0}, "Effect", 0, &root)
           ->gameObject();
  eng::VectorClipController* hop = AddClip("FinishAnimation", root, std::string(kBlowfishClips) + "happy",
                                           {0, -0.3f, 0}, {0.9f, 0.9f, 1}, "Character", 20, false);
  // The clip must not loop, or the end that raises this call would not come and the step would
  // stay open. The handle covers the case that the step is already gone.
  hop->stopped.Add([handle = eng::Handle<BlowfishBalloonGame>(step)](eng::VectorClipController&) {
    if (BlowfishBalloonGame* s = handle.get()) s->OnFinishAnimationEnded();
  });
  // Hidden until the finish, so the hop cannot run and report its end during the game.
  hop->gameObject().SetActive(false);
  step->finishAnimation = &hop->gameObject();
}

void BuildBalloonScene() {
  ChapterScene scene = BeginChapterScene();
  PlaceSeaBackdrop();
  // Both sets go on the one controller of this scene: the opening's cues and the balloon game's
  // keys.
  AddBlowfishOpeningSounds(*scene.audio);
  AddBlowfishBalloonSounds(*scene.audio);
  AddCutSceneStep(scene, "BlowFish_Opening", std::string(kFilms) + "opening",
                  {{1, "bgm_blowfish"}, {8, "blow_mipo_hello"}});
  BuildBalloonStep(scene);
}

// ---- the shark game -------------------------------------------------------------

constexpr eng::Vec3 kBlowfishAt[] = {{-7.0f, -2.2f, 0}, {-4.2f, -0.4f, 0}, {-1.4f, -2.2f, 0}};
constexpr float kPuffScale = 0.7f;
// Neighbours stand about 3.33 apart (2.8 across, 1.8 up), more than twice this radius (2.9), so a
// tap never falls on two blowfish. Check this again when moving them or enlarging the circle.
constexpr float kTapRadius = 1.45f;
// Starts at the far end of the patrol, taken from the game's own constant so the two cannot drift
// apart.
constexpr eng::Vec3 kSharkAt{BlowfishSharkGame::PATROL_FAR_X, 2.2f, 0};
constexpr float kSharkScale = 0.85f;
constexpr eng::Vec3 kTamloAt{-8.0f, 0.9f, 0};
constexpr eng::Vec3 kMipaAt{-8.3f, -3.9f, 0};

void BuildSharkStep(ChapterScene& scene) {
  auto* step = AddStep<BlowfishSharkGame>(scene, "BlowfishSharkGame");
  eng::Transform& root = step->transform();

  eng::GameObject* group = eng::GameObject::Create("Blowfishes", &root);
  // The count has to match the entries of kBlowfishAt. The orders 10, 11 and 12 keep it fixed
  // which blowfish is drawn in front where they overlap.
  for (int i = 0; i < 3; ++i) {
    const std::string name = "Blowfish" + std::to_string(i);
    eng::GameObject* go = eng::GameObject::Create(name, &group->transform());
    go->transform().set_localPosition(kBlowfishAt[i]);
    auto* fish = go->AddComponent<FlashObject>();
    eng::GameObject* look = eng::GameObject::Create("Look", &go->transform());
    AddCharacter(fish, look->transform(),
                 {{"idle", "Clips/Animals/Blowfish/idle", true},
                  {"middle", "Clips/Animals/Blowfish/half_puffed", true},
                  {"angry", "Clips/Animals/Blowfish/puffed", true}},
                 kPuffScale, "Character", 10 + i);
    // Tap objects have names of their own: the step finds a blowfish by it.
    eng::GameObject* tap = eng::GameObject::Create("Tap" + std::to_string(i), &go->transform());
    tap->AddComponent<eng::CircleCollider2D>(kTapRadius);
    // The touch area is a child, but the character holds its input, so the step reaches it through
    // the blowfish.
    fish->input = tap->AddComponent<UserInput>();
    step->blowFishes.emplace_back(fish);
  }

  // The shark's art faces right; its patrol starts heading left, so the
  // idle clip is mirrored inside the object the patrol turns.
  eng::GameObject* shark = eng::GameObject::Create("Shark", &root);
  auto* sharkObject = shark->AddComponent<FlashObject>();
  eng::GameObject* idle = eng::GameObject::Create("idle", &shark->transform());
  idle->transform().set_position(kSharkAt);
  // The mirroring sits on this child, so the patrol can flip the "idle" object above it without
  // undoing it.
  AddClip("Art", idle->transform(), "Clips/Animals/Shark/idle", {0, 0, 0}, {-kSharkScale, kSharkScale, 1}, "Character",
          20, true);
  idle->AddComponent<SwfSimpleAnimation>()->animName = "idle";
  eng::VectorClipController* runaway = AddClip("runaway", shark->transform(), std::string(kFilms) + "shark_runaway",
                                               {0, 0, 0}, {kSharkScale, kSharkScale, 1}, "Character", 20, false);
  // Gives the runaway the same starting point as the idle shark. It is not under "idle", so it
  // follows neither the patrol's movement nor its turns.
  runaway->transform().set_position(kSharkAt);
  runaway->gameObject().AddComponent<SwfSimpleAnimation>()->animName = "runaway";
  runaway->gameObject().SetActive(false);
  // Fires when the runaway has played through, which needs the clip to be built without looping,
  // as it is above.
  runaway->stopped.Add([handle = eng::Handle<BlowfishSharkGame>(step)](eng::VectorClipController&) {
    if (BlowfishSharkGame* s = handle.get()) s->SharkRunawayEnded();
  });
  // Added once both states, "idle" and "runaway", are in place as children.
  sharkObject->animator = shark->AddComponent<SwfSimpleAnimator>();
  step->shark = sharkObject;

  // The friends hide at the left edge and come out once the shark is gone.
  eng::VectorClipController* tamlo =
      AddClip("Tamlo", root, "Clips/Animals/Fish/idle", kTamloAt, {0.55f, 0.55f, 1}, "Character", 5, true);
  eng::VectorClipController* mipa =
      AddClip("Mipa", root, "Clips/Animals/Crab/idle", kMipaAt, {0.55f, 0.55f, 1}, "Character", 6, true);
  // All four entries use 1.2, so the friends and the group set off and arrive together; change one
  // and the rest should follow. Tamlo goes from {-8, 0.9} to {-2.8, 2.9}.
  step->tamloMove = {&tamlo->transform(), {-2.8f, 2.9f, 0}, 1.2f};
  step->mipaMove = {&mipa->transform(), {3.6f, -3.5f, 0}, 1.2f};
  step->blowFishMove = {&group->transform(), {3.0f, 0.5f, 0}, 1.2f};
  // Scales about the group's origin, so the blowfish spread as well as grow: the middle one ends
  // at x = -4.2 * 1.15 + 3 = -1.83.
  step->blowFishScale = {&group->transform(), {1.15f, 1.15f, 1}, 1.2f};
  step->hideFirst = {shark};
  // The friends are children of the step, not of the group, so hiding the group alone would leave
  // them on screen.
  step->hideSecond = {group, &tamlo->gameObject(), &mipa->gameObject()};

  // Points at the middle blowfish: {-4.2, -0.4} plus the offset is {-3.9, -0.6}, well inside its
  // tap circle. The group still stands at the origin, so the local position serves as the world
  // one.
  step->tutorial = AddTapHint(root, kBlowfishAt[1] + eng::Vec3{0.3f, -0.2f, 0});

  eng::VectorClipController* bubble =
      AddClip("ScreenBubble", root, std::string(kFilms) + "screen_bubble", {0, 0, 0}, {1, 1, 1}, "CutScene", 10, false);
  // Showing the object does not start the clip; the step has to play it through the player it is
  // given below.
  bubble->autoPlay = false;
  bubble->stopped.Add([handle = eng::Handle<BlowfishSharkGame>(step)](eng::VectorClipController&) {
    if (BlowfishSharkGame* s = handle.get()) s->ScreenBubbleEnded();
  });
  bubble->gameObject().SetActive(false);
  step->screenBubble = bubble;
}

void BuildSharkScene() {
  ChapterScene scene = BeginChapterScene();
  PlaceSeaBackdrop();
  // The chapter's music ("bgm_blowfish") goes on from the balloon scene.
  AddBlowfishSharkSounds(*scene.audio);
  AddBlowfishClosingSounds(*scene.audio);
  // The game comes before the closing in the list, and so in play.
  BuildSharkStep(scene);
  AddCutSceneStep(scene, "BlowFish_Closing", std::string(kFilms) + "closing", {{1, "success"}, {8, "blow_mipo_bye"}});
}

}  // namespace

void RegisterBlowfishScenes() {
  // Comes first, so the templates are there whenever one of the scenes is built.
  RegisterTemplates();
  if (!eng::SceneManager::IsRegistered(kBlowfishBalloonSceneName))
    eng::SceneManager::Register(kBlowfishBalloonSceneName, BuildBalloonScene);
  if (!eng::SceneManager::IsRegistered(kBlowfishSharkSceneName))
    eng::SceneManager::Register(kBlowfishSharkSceneName, BuildSharkScene);
}

}  // namespace nautilo::content
