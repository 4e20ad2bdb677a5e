#include "content/scenes/whale/whale_scenes.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/audio/keyed_sounds.h"
#include "content/scenes/common/chapter_scene.h"
#include "content/scenes/common/scene_art.h"
#include "content/scenes/whale/whale_layout.h"
#include "content/scenes/whale/whale_sounds.h"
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
#include "eng/tween/tween.h"
#include "eng/tween/tweens.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/text.h"
#include "game/audio/audio_controller.h"
#include "game/chapters/shark/bubble_with_item.h"
#include "game/chapters/whale/whale_find.h"
#include "game/chapters/whale/whale_song.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"
#include "game/presentation/background_mover.h"
#include "game/presentation/guide_hand_drag.h"
#include "game/presentation/move_position.h"
#include "game/presentation/score_text_ui.h"
#include "game/presentation/timer_ui.h"

namespace nautilo::content {

using namespace whale;  // NOLINT(google-build-using-namespace): the chapter's own layout names

namespace {

constexpr const char* kFilms = "Clips/Chapters/Whale/";
constexpr const char* kArt = "Art/Chapters/Whale/";
constexpr const char* kBubbleTemplate = "Whale/SongBubble";
constexpr const char* kTileTemplate = "Whale/Tile/";

// The wobble: degrees of the first rock, its length, and the squash.
constexpr float kWobbleDegrees = 7;
constexpr float kWobbleTime = 0.45f;
constexpr float kWobbleSquash = 0.06f;

std::shared_ptr<eng::ClipAsset> ClipOrNull(const std::string& path) { return ChapterClipOrNull(path, "whale"); }

// A clip player on a new object under `parent`, not yet playing.
eng::VectorClipController* AddClip(const std::string& name, eng::Transform& parent, const std::string& path,
                                   eng::Vec3 at, eng::Vec3 scale, const char* layer, int order) {
  eng::GameObject* go = eng::GameObject::Create(name, &parent);
  go->transform().set_localPosition(at);
  go->transform().set_localScale(scale);
  eng::VectorClipController* player = eng::AddClipPlayer(*go, ClipOrNull(path));
  if (auto* clip = go->GetComponent<eng::VectorClip>()) {
    clip->set_sortingLayerName(layer);
    clip->set_sortingOrder(order);
  }
  return player;
}

// ---- the find game ------------------------------------------------------------

struct HidingPlace {
  const char* name;  // the object's name, for scripts and tests
  const char* art;
  eng::Vec3 at;
  eng::Vec2 fallbackSize;
};

constexpr HidingPlace kSeaweed{"Seaweed", "seaweed_clump", kSeaweedAt, {6.1f, 5.1f}};
constexpr HidingPlace kRock{"Rock", "rock_pile", kRockAt, {6.7f, 4.7f}};
constexpr HidingPlace kCoral{"Coral", "coral_reef", kCoralAt, {6.9f, 4.9f}};

// A hiding place: its art wobbles around the middle of its foot on every
// press, and a press on a place with no one (left) behind it bubbles.
// `spot` is the whale's tap area over this place (nullptr: nobody hides
// here); while it is there the find step answers the press itself.
void AddHidingPlace(eng::Transform& parent, const HidingPlace& place, const eng::GameObject* spot) {
  eng::GameObject* root = eng::GameObject::Create(place.name, &parent);
  root->transform().set_position(place.at);
  std::shared_ptr<eng::Sprite> sprite =
      SpriteOr(std::string(kArt) + place.art, eng::Color::FromRgba8(0x8F, 0xA8, 0xC0), place.fallbackSize);
  const float halfHeight = sprite->size().y * kPlaceScale / 2;
  // The wobble turns on the foot, not the middle: a rock rocks.
  eng::GameObject* foot = eng::GameObject::Create("Foot", &root->transform());
  foot->transform().set_localPosition({0, -halfHeight, 0});
  eng::SpriteRenderer* art = Place("Art", sprite, {0, halfHeight, 0}, "Foreground", 0, &foot->transform());
  art->transform().set_localScale({kPlaceScale, kPlaceScale, 1});

  root->AddComponent<eng::BoxCollider2D>(kPlaceTouchSize);
  auto* touch = root->AddComponent<UserInput>();
  WobbleOnPress(*touch, foot->transform());
  touch->onPressed.Add(
      [spot = eng::Handle<eng::GameObject>(spot), hasSpot = spot != nullptr](const UserInputEventData&) {
    const eng::GameObject* s = spot.get();
    if (hasSpot && s && s->activeInHierarchy()) return;
    if (AudioController* audio = AudioController::Instance()) audio->PlayClipByKey("bubbles");
  });
}

// A whale that comes out when its step shows it: the appear clip once.
eng::VectorClipController* AddHiddenWhale(eng::Transform& parent, const char* name, const char* appear, eng::Vec3 at,
                                          eng::Vec3 scale, int order) {
  eng::VectorClipController* player = AddClip(name, parent, appear, at, scale, "Character", order);
  player->autoPlay = true;
  player->set_loopMode(eng::ClipLoopMode::Once);
  // The step hides it on its first frame; built hidden, the appear clip
  // starts from its first frame when it is shown.
  player->gameObject().SetActive(false);
  return player;
}

// Loops `asset` on `whale` from its first frame.
void Loop(eng::VectorClipController& whale, const std::shared_ptr<eng::ClipAsset>& asset) {
  if (!asset || !whale.clip()) return;
  whale.clip()->set_clip(asset);
  whale.set_loopMode(eng::ClipLoopMode::Loop);
  whale.PlayFromStart();
}

// Once out, a whale idles while the other still hides; when both are out
// they laugh together, as the found film goes on.
void IdleThenLaughTogether(eng::VectorClipController& mom, eng::VectorClipController& baby) {
  struct Looks {
    std::shared_ptr<eng::ClipAsset> idle, laugh;
  };
  const Looks momLooks{ClipOrNull("Clips/Animals/Whale/idle"), ClipOrNull(std::string(kFilms) + "mom_laugh")};
  const Looks babyLooks{ClipOrNull("Clips/Animals/Whale/baby_idle"), ClipOrNull(std::string(kFilms) + "baby_laugh")};
  const eng::Handle<eng::VectorClipController> momHandle(&mom), babyHandle(&baby);
  auto settle = [momHandle, babyHandle, momLooks, babyLooks](bool momDone) {
    eng::VectorClipController* self = (momDone ? momHandle : babyHandle).get();
    eng::VectorClipController* other = (momDone ? babyHandle : momHandle).get();
    const Looks& own = momDone ? momLooks : babyLooks;
    const Looks& theirs = momDone ? babyLooks : momLooks;
    if (!self) return;
    if (!other || !other->gameObject().activeInHierarchy()) return Loop(*self, own.idle);
    Loop(*self, own.laugh);
    // The other one idles already: it joins in. One still coming out
    // laughs at the end of its own appear clip.
    if (other->loopMode() == eng::ClipLoopMode::Loop) Loop(*other, theirs.laugh);
  };
  mom.stopped.Add([settle](eng::VectorClipController&) { settle(true); });
  baby.stopped.Add([settle](eng::VectorClipController&) { settle(false); });
}

eng::GameObject* AddSpot(eng::Transform& parent, const char* name, eng::Vec3 at) {
  eng::GameObject* spot = eng::GameObject::Create(name, &parent);
  spot->transform().set_position(at);
  spot->AddComponent<eng::BoxCollider2D>(kPlaceTouchSize);
  spot->AddComponent<UserInput>();
  return spot;
}

void BuildFindStep(ChapterScene& scene) {
  Whale_Find* step = AddStep<Whale_Find>(scene, "Whale_Find");
  eng::Transform& root = step->transform();

  eng::GameObject* momSpot = AddSpot(root, "MomSpot", kCoralAt);
  eng::GameObject* babySpot = AddSpot(root, "BabySpot", kSeaweedAt);
  step->momWhaleInput = momSpot->GetComponent<UserInput>();
  step->babyWhaleInput = babySpot->GetComponent<UserInput>();

  eng::GameObject* places = eng::GameObject::Create("Places", &root);
  AddHidingPlace(places->transform(), kSeaweed, babySpot);
  AddHidingPlace(places->transform(), kRock, nullptr);
  AddHidingPlace(places->transform(), kCoral, momSpot);

  // Both face the middle: the mother's art faces right, so she is mirrored.
  eng::VectorClipController* mom =
      AddHiddenWhale(root, "MomWhale", "Clips/Animals/Whale/appear", kMomFoundAt, {-kMomScale, kMomScale, 1}, 0);
  eng::VectorClipController* baby = AddHiddenWhale(root, "BabyWhale", "Clips/Animals/Whale/baby_appear", kBabyFoundAt,
                                                   {kBabyScale, kBabyScale, 1}, 1);
  IdleThenLaughTogether(*mom, *baby);
  step->momWhale = &mom->gameObject();
  step->babyWhale = &baby->gameObject();
}

void BuildWhaleFindScene() {
  ChapterScene scene = BeginChapterScene();
  PlaceSeaBackdrop();
  eng::Transform& audio = *scene.audio;
  AddWhaleFindSounds(audio);
  AddNarrationKey(audio, "narr_whale_opening");
  AddNarrationKey(audio, "narr_whale_found");
  AddSoundKey(audio, "bubbles", "Sound/Common/bubbles");
  AddSoundKey(audio, "splash", "Sound/Common/splash");
  AddSoundKey(audio, "sparkle", "Sound/Common/sparkle");
  AddSoundKey(audio, "jump", "Sound/Common/jump");

  AddCutSceneStep(scene, "Whale_Opening", std::string(kFilms) + "cut_opening",
                  {{1, "narr_whale_opening"}, {56, "haha"}, {112, "splash"}, {132, "bubbles"}});
  BuildFindStep(scene);
  AddCutSceneStep(scene, "Whale_Found", std::string(kFilms) + "cut_found",
                  {{1, "narr_whale_found"}, {8, "haha"}, {56, "sparkle"}, {64, "jump"}, {88, "haha"}});
}

// ---- the song game ------------------------------------------------------------

struct Layer {
  const char* art;
  eng::Handle<BackGroundMover> Whale_Song::*field;
  float speed;  // world units per second
  float scale;
  const char* sortingLayer;
  int order;
  float bottom;  // where the tile's foot sits
  eng::Color fallback;
};

// Back to front; the bubbles ride the bubble layer, between the whales and
// the seaweed.
const Layer kLayers[] = {
    {"bg_far_water", &Whale_Song::bg_wave, 0.25f, 1.0f, "Background", 0, -5, eng::Color::FromRgba8(0x4D, 0xB4, 0xF2)},
    {"bg_far_reef", &Whale_Song::bg_ground, 0.5f, 0.7f, "Background", 1, -3.6f,
     eng::Color::FromRgba8(0x7F, 0xA6, 0xD6)},
    {"bg_mid_rocks", &Whale_Song::bg_rock, 1.0f, 1.0f, "Middleground", 0, -5, eng::Color::FromRgba8(0x8F, 0xA8, 0xC0)},
    {"bg_bubbles", &Whale_Song::bg_bubbles, 1.8f, 1.0f, "Character", 10, -5, eng::Color(1, 1, 1, 0.1f)},
    {"bg_near_seaweed", &Whale_Song::bg_seaweeds, 2.6f, 1.0f, "Foreground", 0, -5,
     eng::Color::FromRgba8(0x3D, 0xBB, 0x6E)},
};
constexpr float kTileWidth = 24;  // 3072 px at 128 a unit

void RegisterTileTemplates() {
  for (const Layer& layer : kLayers) {
    const std::string path = std::string(kTileTemplate) + layer.art;
    if (eng::Templates::IsRegistered(path)) continue;
    eng::Templates::Register(path, [layer](eng::GameObject& root) {
      std::shared_ptr<eng::Sprite> sprite =
          SpriteOr(std::string(kArt) + layer.art, layer.fallback, {kTileWidth, 5}, {0.5f, 0});
      eng::SpriteRenderer* r = Place("Art", sprite, {0, 0, 0}, layer.sortingLayer, layer.order, &root.transform());
      r->transform().set_localScale({layer.scale, layer.scale, 1});
    });
  }
}

// The song bubble: a soft bubble clip with a clip item (good) or a picture
// item (bad) inside; it drifts up a little as the sea carries it along.
void RegisterBubbleTemplate() {
  if (eng::Templates::IsRegistered(kBubbleTemplate)) return;
  eng::Templates::Register(kBubbleTemplate, [](eng::GameObject& root) {
    root.transform().set_localScale({0.5f, 0.5f, 1});
    root.AddComponent<eng::BoxCollider2D>(eng::Vec2{2.2f, 2.2f});
    root.AddComponent<InteractableObject>();
    auto* drift = root.AddComponent<MovePosition>();
    drift->direction = {0, 1, 0};
    drift->speed = 0.1f;
    auto* bubble = root.AddComponent<BubbleWithItem>();
    eng::VectorClipController* shell =
        AddClip("bubble", root.transform(), std::string(kFilms) + "bubble", {0, 0, 0}, {1, 1, 1}, "Character", 11);
    shell->autoPlay = true;
    shell->set_loopMode(eng::ClipLoopMode::Loop);
    bubble->bubble = shell->clip();
    eng::VectorClipController* item =
        AddClip("item", root.transform(), std::string(kFilms) + "bubble_star", {0, 0, 0}, {1, 1, 1}, "Character", 12);
    item->autoPlay = true;
    item->set_loopMode(eng::ClipLoopMode::Loop);
    item->gameObject().SetActive(false);
    bubble->swfItem = item->clip();
    eng::SpriteRenderer* picture = Place(
        "picture", SpriteOr(std::string(kArt) + "bubble_spiky", eng::Color::FromRgba8(0x40, 0x30, 0x50), {2.5f, 2.5f}),
        {0, 0, 0}, "Character", 12, &root.transform());
    picture->gameObject().SetActive(false);
    bubble->spriteItem = picture;
  });
}

void AddLayers(Whale_Song& step) {
  eng::GameObject* sea = eng::GameObject::Create("Sea");
  for (const Layer& layer : kLayers) {
    eng::GameObject* go = eng::GameObject::Create(layer.art, &sea->transform());
    auto* mover = go->AddComponent<BackGroundMover>();
    mover->moveOnAwake = false;
    mover->maxMovementSpeed = layer.speed;
    mover->duplicateInterval = kTileWidth * layer.scale;
    mover->maxActiveObjectCount = 3;
    eng::GameObject* strip = eng::GameObject::Create("Strip", &go->transform());
    eng::GameObject* tile = eng::Instantiate(
        *eng::Resources::Load<eng::Template>(std::string(kTileTemplate) + layer.art), &strip->transform());
    tile->transform().set_localPosition({0, layer.bottom, 0});
    mover->duplicateTargetObject = tile;
    step.*layer.field = mover;
  }
}

eng::Text* AddHudPlate(eng::RectTransform& canvas, const char* name, eng::Vec2 at, const char* icon) {
  eng::RectTransform* plate = CreateRect(name, canvas, {0.5f, 1}, at, {360, 150});
  AddImage(*plate, "UI/Buttons/pill_blue", kWhite);
  if (icon) {
    eng::RectTransform* pic = CreateRect("Icon", *plate, {0, 0.5f}, {80, 4}, {96, 96});
    AddImage(*pic, icon, kWhite);
  }
  eng::RectTransform* label = CreateStretched("Label", *plate, icon ? 120 : 20, 10, 20, 10);
  LabelStyle style;
  style.fontSize = 64;
  style.color = kWhite;
  style.wrap = false;
  return AddLabel(*label, "", style);
}

void BuildSongStep(ChapterScene& scene) {
  Whale_Song* step = AddStep<Whale_Song>(scene, "Whale_Song");
  eng::Transform& root = step->transform();
  for (const char* item : {"bubble_star", "bubble_shell"})
    if (auto clip = ClipOrNull(std::string(kFilms) + item)) step->correctItems.push_back(clip);
  step->wrongItems.push_back(
      SpriteOr(std::string(kArt) + "bubble_spiky", eng::Color::FromRgba8(0x40, 0x30, 0x50), {2.5f, 2.5f}));
  AddLayers(*step);

  eng::VectorClipController* mom =
      AddClip("MomWhale", root, "Clips/Animals/Whale/swim", kSongMomAt, {kMomScale, kMomScale, 1}, "Character", 20);
  mom->autoPlay = true;
  mom->set_loopMode(eng::ClipLoopMode::Loop);
  mom->transform().set_position(kSongMomAt);
  eng::VectorClipController* baby = AddClip("BabyWhale", root, "Clips/Animals/Whale/baby_swim", kSongBabyAt,
                                            {kBabyScale, kBabyScale, 1}, "Character", 19);
  baby->autoPlay = true;
  baby->set_loopMode(eng::ClipLoopMode::Loop);
  baby->transform().set_position(kSongBabyAt);
  step->momWhale = &mom->gameObject();
  step->babyWhale = &baby->gameObject();
  // The bodies that pop bubbles: the mother's without her tail, the baby's.
  auto* momBody = eng::GameObject::Create("Body", &mom->transform());
  momBody->transform().set_localPosition({0.2f, 0, 0});
  step->characterHitRanges.emplace_back(momBody->AddComponent<eng::BoxCollider2D>(eng::Vec2{3.6f, 2.0f}));
  auto* babyBody = eng::GameObject::Create("Body", &baby->transform());
  step->characterHitRanges.emplace_back(babyBody->AddComponent<eng::BoxCollider2D>(eng::Vec2{2.0f, 1.3f}));
  // The grip: a big circle on the mother, wide enough for a small hand.
  auto* grip = eng::GameObject::Create("Grip", &mom->transform());
  grip->AddComponent<eng::CircleCollider2D>(1.5f);
  step->input = grip->AddComponent<UserInput>();

  // Bubbles are made beyond the right edge and live until well past the left
  // one. The box is a scene root: the step reads its bounds when it wakes,
  // and a collider built inactive under the step has none by then.
  eng::GameObject* area = eng::GameObject::Create("BubbleArea");
  area->transform().set_position(kBubbleBoxAt);
  step->objCreateBound = area->AddComponent<eng::BoxCollider2D>(kBubbleBoxSize);
  auto* bubbles = eng::GameObject::Create("Bubbles", &root)->AddComponent<InteractableObjectController>();
  bubbles->SetInteractableObject(eng::Templates::Prototype(kBubbleTemplate)->GetComponent<InteractableObject>());
  bubbles->genTime = 0.35f;
  bubbles->deviation = 0.1f;
  bubbles->lifeTime = 16;
  step->interactableController = bubbles;

  // The hint: a hand that drags the mother up and along.
  eng::GameObject* tutorial = eng::GameObject::Create("Tutorial", &root);
  eng::GameObject* path = eng::GameObject::Create("Path", &tutorial->transform());
  for (eng::Vec3 p : {kSongMomAt, kSongMomAt + eng::Vec3{3.0f, 1.8f, 0}, kSongMomAt + eng::Vec3{5.0f, -1.2f, 0}})
    eng::GameObject::Create("Point", &path->transform())->transform().set_position(p);
  eng::SpriteRenderer* hand = Place("Hand", SpriteOr("Art/Guide/hand", kWhite, {1.5f, 1.5f}, {0.3f, 0.95f}), kSongMomAt,
                                    "WorldUI", 0, &tutorial->transform());
  hand->gameObject().SetActive(false);
  auto* guide = tutorial->AddComponent<Guide_HandDrag>();
  guide->icon = &hand->transform();
  guide->destinationParent = &path->transform();
  guide->moveTime = 0.8f;
  guide->loopDelay = 0.6f;
  step->tutorial = tutorial;

  eng::RectTransform& hud = *CreateOverlayCanvas(&root, "UI");
  auto* timer = hud.gameObject().AddComponent<TimerUI>();
  timer->timerText = AddHudPlate(hud, "Time", {-220, -110}, nullptr);
  step->timerUI = timer;
  auto* score = hud.gameObject().AddComponent<ScoreTextUI>();
  score->scoreText = AddHudPlate(hud, "Score", {220, -110}, "UI/Stars/star_filled");
  step->scoreUI = score;
}

void BuildWhaleSongScene() {
  ChapterScene scene = BeginChapterScene();
  eng::Transform& audio = *scene.audio;
  // The chapter's music ("bgm_whale") goes on from the find scene.
  AddWhaleSongSounds(audio);
  AddNarrationKey(audio, "narr_whale_goodbye");
  AddSoundKey(audio, "sparkle", "Sound/Common/sparkle");
  AddSoundKey(audio, "swish", "Sound/Common/swish");
  AddSoundKey(audio, "bubbles", "Sound/Common/bubbles");

  BuildSongStep(scene);
  AddCutSceneStep(scene, "Whale_Goodbye", std::string(kFilms) + "cut_goodbye",
                  {{10, "bubbles"}, {40, "narr_whale_goodbye"}, {44, "haha"}, {48, "sparkle"}, {104, "swish"}});
}

}  // namespace

void WobbleOnPress(UserInput& input, eng::Transform& art) {
  input.onPressed.Add([handle = eng::Handle<eng::Transform>(&art), restScale = art.localScale(),
                       restEuler = art.localEulerAngles()](const UserInputEventData&) {
    eng::Transform* t = handle.get();
    if (!t) return;
    eng::Tweens::Kill(t);
    t->set_localScale(restScale);
    t->set_localEulerAngles(restEuler);
    eng::Tween::PunchRotation(*t, {0, 0, kWobbleDegrees}, kWobbleTime, 6, 0.8f);
    eng::Tween::PunchScale(*t, {kWobbleSquash * restScale.x, -kWobbleSquash * restScale.y, 0}, kWobbleTime * 0.8f, 5,
                           0.8f);
  });
}

void RegisterWhaleScenes() {
  RegisterTileTemplates();
  RegisterBubbleTemplate();
  if (!eng::SceneManager::IsRegistered(kWhaleFindSceneName))
    eng::SceneManager::Register(kWhaleFindSceneName, BuildWhaleFindScene);
  if (!eng::SceneManager::IsRegistered(kWhaleSongSceneName))
    eng::SceneManager::Register(kWhaleSongSceneName, BuildWhaleSongScene);
}

}  // namespace nautilo::content
