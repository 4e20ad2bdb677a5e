// The crab's tongs game: the beach scrolls by in three layers (clouds, the
// water's edge, the sand), trash and obstacles lie on the sand and come in
// from the right in two lanes, the crab walks on the left. Items are put
// under the sand layer, so they travel with it (slowed by a hit, sped up
// with it) and the crab meets them where they lie.
#include <memory>
#include <string>

#include "content/scenes/common/scene_art.h"
#include "content/scenes/crab/crab_scene_parts.h"
#include "content/scenes/crab/crab_scenes.h"
#include "content/templates/widgets/ui_kit.h"
#include "eng/anim/vector_clip.h"
#include "eng/physics/physics.h"
#include "eng/scene/game_object.h"
#include "eng/scene/templates.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/slider.h"
#include "game/chapters/crab/crab_animations.h"
#include "game/chapters/crab/crab_tongs.h"
#include "game/chapters/crab/trash_obstacle.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"
#include "game/input/user_input.h"
#include "game/presentation/background_mover.h"
#include "game/presentation/guide_hand_click.h"
#include "game/presentation/ready_and_go_ani.h"
#include "game/presentation/smooth_slider.h"
#include "game/presentation/swf_simple_animation.h"
#include "game/presentation/swf_simple_animator.h"

namespace nautilo::content {

namespace {

constexpr float kCrabX = -4.6f;
constexpr float kCrabScale = 0.6f;
constexpr float kFriendScale = 0.72f;
// The crab's body, where it meets items lying at its feet: the items' lanes
// are a unit below the crab's.
constexpr eng::Vec2 kCrabBox{1.8f, 1.2f};
constexpr eng::Vec2 kCrabBoxAt{0.5f, -0.7f};
// The finger target on the crab: bigger than the crab, so a small finger
// finds it.
constexpr eng::Vec2 kCrabTouch{3.4f, 3.0f};
constexpr float kTileLength = 24;  // 3072 px at 128 px a unit
constexpr float kItemLife = 9;
constexpr float kItemScale = 0.7f;
constexpr eng::Vec2 kItemBox{1.2f, 1.2f};

struct Item {
  const char* name;  // the template is "Crab/Item/<name>", its look "<name>"
  const char* art;
  bool obstacle;
  int cutIndex;
};
// The first is the first item of every run: trash, so the first meeting is
// a cut.
constexpr Item kItems[] = {
    {"Bottle", "trash_bottle", false, 0}, {"Can", "trash_can", false, 1},         {"Rock", "obstacle_rock", true, 0},
    {"Bag", "trash_bag", false, 2},       {"Urchin", "obstacle_urchin", true, 0},
};
constexpr const char* kCutArt[] = {"trash_bottle_cut", "trash_can_cut", "trash_bag_cut"};

std::string Art(const std::string& name) { return std::string(kCrabArt) + name; }
std::string ItemTemplate(const char* name) { return std::string("Crab/Item/") + name; }
std::string CutTemplate(int i) { return "Crab/Cut/" + std::to_string(i); }

void RegisterOnce(const std::string& path, eng::Templates::Builder builder) {
  if (!eng::Templates::IsRegistered(path)) eng::Templates::Register(path, std::move(builder));
}

void RegisterItemTemplates() {
  for (const Item& item : kItems)
    RegisterOnce(ItemTemplate(item.name), [item](eng::GameObject& root) {
      root.AddComponent<eng::BoxCollider2D>(kItemBox)->set_isTrigger(true);
      root.AddComponent<InteractableObject>();
      auto* mark = root.AddComponent<TrashObstacle>();
      mark->bObstacle = item.obstacle;
      mark->iIndex = item.cutIndex;
      eng::SpriteRenderer* look = Place(item.name, SpriteOr(Art(item.art), eng::Color(0.6f, 0.7f, 0.8f), {2, 2}),
                                        {0, 0.3f, 0}, "Character", -1, &root.transform());
      look->transform().set_localScale({kItemScale, kItemScale, 1});
      mark->OriginalTrashObj = &look->gameObject();
    });
  for (int i = 0; i < 3; ++i)
    RegisterOnce(CutTemplate(i), [i](eng::GameObject& root) {
      Place("Look", SpriteOr(Art(kCutArt[i]), eng::Color(0.6f, 0.7f, 0.8f), {2.5f, 2.5f}), {}, "Effect", 0,
            &root.transform())
          ->transform()
          .set_localScale({kItemScale, kItemScale, 1});
    });
}

// One scrolling layer: a strip object that moves (the mover on it) and its
// first tile, a template instance the mover copies.
BackGroundMover* AddLayer(eng::Transform& parent, const char* name, const char* art, float y, const char* layer,
                          int order, float speed, eng::Color fallback, float height, bool foam) {
  const std::string tilePath = std::string("Crab/Tile/") + name;
  RegisterOnce(tilePath, [=](eng::GameObject& root) {
    // A clip first: copies of the tile join at its frame.
    if (foam)
      PlaceClip("Foam", std::string(kCrabClips) + "shore_foam", {0, 0.6f, 0}, 1, layer, order + 1, &root.transform());
    Place("Art", SpriteOr(Art(art), fallback, {kTileLength, height}, {0.5f, 0}), {}, layer, order, &root.transform());
  });
  eng::GameObject* strip = eng::GameObject::Create(name, &parent);
  strip->SetActive(false);
  eng::Instantiate(eng::Templates::Prototype(tilePath), eng::Vec3{0, y, 0}, eng::Quat::Identity(), &strip->transform());
  auto* mover = strip->AddComponent<BackGroundMover>();
  mover->moveOnAwake = false;
  mover->maxMovementSpeed = speed;
  mover->duplicateInterval = kTileLength;
  mover->maxActiveObjectCount = 3;
  mover->duplicateTargetObject = &strip->transform().GetChild(0)->gameObject();
  strip->SetActive(true);
  return mover;
}

// The cleaning gauge at the top: a shell, and a bar that fills.
SmoothSlider* AddGauge(eng::RectTransform& canvas) {
  eng::Slider* gauge = CreateProgressBar("Gauge", canvas, {0.5f, 1}, {40, -100}, {760, 90}, 17);
  eng::RectTransform* icon = CreateRect("Shell", gauge->transform(), {0, 0.5f}, {-40, 0}, {150, 150});
  AddImage(*icon, Art("gauge_icon"), kWhite)->raycastTarget = false;
  return gauge->gameObject().AddComponent<SmoothSlider>();
}

eng::GameObject* AddReadyAndGo(eng::RectTransform& canvas, Crab_Tongs& game) {
  eng::RectTransform* root = CreateStretched("StartAndGo", canvas);
  root->gameObject().SetActive(false);
  auto* ani = root->gameObject().AddComponent<ReadyAndGoAni>();
  for (const char* which : {"ready", "go"}) {
    eng::RectTransform* rect = CreateRect(which, *root, {0.5f, 0.5f}, {0, 60}, {420, 420});
    eng::Image* image = AddImage(*rect, Art(which), kWhite);
    image->raycastTarget = false;
    rect->gameObject().SetActive(false);
    (std::string(which) == "ready" ? ani->ReadyImage : ani->GoImage) = image;
  }
  ani->EndCallback.Add([g = eng::Handle<Crab_Tongs>(&game)] {
    if (Crab_Tongs* t = g.get()) t->GameStart();
  });
  return &root->gameObject();
}

// The tutorial: a hand tapping the crab, and the two lanes' arrows.
eng::GameObject* AddTutorial(eng::Transform& step, eng::Vec3 crabAt) {
  eng::GameObject* tutorial = eng::GameObject::Create("Tutorial", &step);
  tutorial->SetActive(false);
  eng::SpriteRenderer* hand = Place("Hand", SpriteOr("Art/Guide/hand", kWhite, {1.6f, 1.6f}, {0.3f, 0.9f}),
                                    crabAt + eng::Vec3{0.4f, -0.2f, 0}, "WorldUI", 5, &tutorial->transform());
  auto* guide = tutorial->AddComponent<Guide_HandClick>();
  guide->icon = &hand->transform();
  guide->awakeDelay = 0.5f;
  const float arrowX = crabAt.x + 2.6f;
  Place("ArrowUp", SpriteOr("Art/Guide/arrow", kWhite, {1, 1}), {arrowX, Crab_Tongs::CRAB_UP_Y, 0}, "WorldUI", 4,
        &tutorial->transform());
  eng::SpriteRenderer* down = Place("ArrowDown", SpriteOr("Art/Guide/arrow", kWhite, {1, 1}),
                                    {arrowX, Crab_Tongs::CRAB_DOWN_Y, 0}, "WorldUI", 4, &tutorial->transform());
  down->transform().set_localEulerAngles({0, 0, 180});
  return tutorial;
}

}  // namespace

void BuildCrabTongsStep(Crab_Tongs& game) {
  RegisterItemTemplates();
  eng::Transform& step = game.transform();

  game.BgMoverCloud = AddLayer(step, "CloudLayer", "bg_clouds", 2.2f, "Background", 1, Crab_Tongs::FBG_CLOUD_VELOCITY,
                               eng::Color(1, 1, 1, 0), 3.1f, false);
  game.BgMoverWave = AddLayer(step, "WaveLayer", "bg_waves", -0.2f, "Background", 2, Crab_Tongs::FBG_WAVE_VELOCITY,
                              eng::Color::FromRgba8(0x8E, 0xDC, 0xF9), 2.3f, true);
  game.BgMoverSand = AddLayer(step, "SandLayer", "bg_sand", -5, "Middleground", 0, Crab_Tongs::FBG_SAND_VELOCITY,
                              eng::Color::FromRgba8(0xF6, 0xD9, 0xA0), 5.5f, false);
  // The foam washing over the sand's edge, in step with the wave layer's.
  game.SwfClipCtrlWave =
      PlaceWaitingClip("FrontFoam", std::string(kCrabClips) + "shore_foam", {0, 0.1f, 0}, 1, "Middleground", 1, &step);
  if (eng::VectorClipController* front = game.SwfClipCtrlWave.get()) front->set_loopMode(eng::ClipLoopMode::Loop);
  game.SwfClipCtrlEndingWave =
      PlaceWaitingClip("EndingWave", std::string(kCrabClips) + "big_wave", {}, 1, "Foreground", 10, &step);

  // The crab, in the lower lane.
  const eng::Vec3 crabAt{kCrabX, Crab_Tongs::CRAB_DOWN_Y, 0};
  SwfSimpleAnimator* crab = AddCrabCharacter("Crab", crabAt, kCrabScale,
                                             {{"walk", "Clips/Animals/Crab/walk"},
                                              {"slice", "Clips/Animals/Crab/slice"},
                                              {"finish", "Clips/Animals/Crab/finish"}},
                                             "Character", 0, &step);
  game.CrabObj = &crab->gameObject();
  game.CrabSwfAnim = crab;
  // The hit blinks the clip the crab plays while it walks.
  if (SwfSimpleAnimation* walk = FindCrabAnimation(&crab->gameObject(), "walk"))
    game.swfClipCrab = walk->GetComponent<eng::VectorClip>();
  auto* body = crab->gameObject().AddComponent<eng::BoxCollider2D>(kCrabBox);
  body->set_offset(kCrabBoxAt);
  body->set_isTrigger(true);
  game.CrabCollider = body;
  eng::GameObject* touch = eng::GameObject::Create("CrabTouch", &crab->transform());
  touch->AddComponent<eng::BoxCollider2D>(kCrabTouch)->set_isTrigger(true);
  game.UserCrabInputComp = touch->AddComponent<UserInput>();

  eng::GameObject* cutSpot = eng::GameObject::Create("CutSpot", &crab->transform());
  cutSpot->transform().set_localPosition({1.6f, 1.3f, 0});
  game.CuttedObstacleGenerateSpotTransform = &cutSpot->transform();
  game.SliceEffectObj = eng::GameObject::Create("SliceEffect", &crab->transform());
  PlaceWaitingClip("Slice", std::string(kCrabClips) + "slice_fx", {1.2f, -0.3f, 0}, 1, "Effect", 2,
                   &game.SliceEffectObj->transform());

  // The companions wait off the right edge until the ending.
  SwfSimpleAnimator* tamlo =
      AddCrabCharacter("Tamlo", {30, -30, 0}, kFriendScale,
                       // Behind the crab: the starfish walks past it to the left.
                       {{"walk", "Clips/Chapters/Crab/tamlo_walk"}, {"finish", "Clips/Chapters/Crab/tamlo_finish"}},
                       "Character", -1, &step);
  SwfSimpleAnimator* nubo =
      AddCrabCharacter("Nubo", {30, -30, 0}, kFriendScale,
                       {{"walk", "Clips/Chapters/Crab/nubo_walk"}, {"finish", "Clips/Chapters/Crab/nubo_finish"}},
                       "Character", 1, &step);
  game.TamloObj = &tamlo->gameObject();
  game.NuboObj = &nubo->gameObject();
  auto mark = [&](const char* name, eng::Vec3 at) {
    eng::GameObject* go = eng::GameObject::Create(name, &step);
    go->transform().set_localPosition(at);
    return &go->transform();
  };
  // They scroll in with the sand for 2 s (10 units), then walk to their marks.
  game.TamloEndGenTransform = mark("TamloEnd", {17, -1.5f, 0});
  game.NuboEndGenTransform = mark("NuboEnd", {20, -2.4f, 0});
  game.TamloFinishTransform = mark("TamloFinish", {-3.6f, -1.3f, 0});
  game.NuboFinishTransform = mark("NuboFinish", {3.6f, -2.0f, 0});
  game.CrabFinishTransform = mark("CrabFinish", {0, -1.6f, 0});

  game.TutorialObj = AddTutorial(step, crabAt);

  // The whole play field: its releases steer the crab.
  eng::GameObject* field = eng::GameObject::Create("PlayField", &step);
  field->AddComponent<eng::BoxCollider2D>(eng::Vec2{40, 12})->set_isTrigger(true);
  game.UserScreenInputComp = field->AddComponent<UserInput>();

  eng::GameObject* items = eng::GameObject::Create("Items", &step);
  auto* controller = items->AddComponent<InteractableObjectController>();
  controller->lifeTime = kItemLife;
  controller->genTime = Crab_Tongs::FOBSTACLE_GEN_TIME_PERIOD0;
  controller->deviation = Crab_Tongs::FOBSTACLE_GEN_TIME_PERIOD0 / 3 * 0.5f;
  game.InteractableObjectControllerComp = controller;
  for (const Item& item : kItems)
    game.TrashList.emplace_back(eng::Templates::Prototype(ItemTemplate(item.name))->GetComponent<InteractableObject>());
  for (int i = 0; i < 3; ++i) game.CuttedTrashList.emplace_back(eng::Templates::Prototype(CutTemplate(i)));
  // Items ride on the sand.
  eng::GameObject* itemSpot = eng::GameObject::Create("ItemSpot", &game.BgMoverSand->transform());
  game.ObstacleGenerateSpotTransform = &itemSpot->transform();

  eng::RectTransform& canvas = *CreateOverlayCanvas(&step, "UI");
  game.GaugeUISmoothSlider = AddGauge(canvas);
  game.StartAndGoObj = AddReadyAndGo(canvas, game);
}

}  // namespace nautilo::content
