#include "interact_sandbox.h"

#include <memory>
#include <optional>
#include <string>

#include "content/scenes/common/scene_art.h"
#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/core/log.h"
#include "eng/physics/physics.h"
#include "eng/render/sorting_group.h"
#include "eng/scene/contain.h"
#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"
#include "eng/scene/templates.h"
#include "eng/scene/world.h"
#include "eng/tween/tween.h"
#include "game/input/cutting.h"
#include "game/input/drag_game_one_target.h"
#include "game/input/drag_item.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"
#include "game/presentation/velmo_effect.h"

namespace nautilo {

namespace {

using content::MakeSeaCamera;
using content::Place;
using content::PlaceSeaBackdrop;
using content::PlaceSeaweed;
using content::SpriteOr;
using eng::Color;
using eng::Vec3;

constexpr const char* kPopBubble = "Sandbox/PopBubble";
// Where each moment stands (world x); the screen is about 17.8 units wide.
constexpr float kTapX = -5.9f, kCutX = 0.0f, kDragX = 5.9f;
constexpr int kTapsToPop = 3;
constexpr float kBubbleScale = 3.4f;                       // the 0.75-unit bubble art, about 2.6 units across
constexpr float kDragFishScale = 0.6f, kLiftScale = 1.1f;  // about 2.6 units long, 2.9 while carried

std::shared_ptr<eng::Sprite> Bubble() {
  return SpriteOr("Art/Effects/bubble", Color::FromRgba8(0xD9, 0xF4, 0xFF), {0.75f, 0.75f});
}
std::shared_ptr<eng::Sprite> Sparkle() {
  return SpriteOr("Art/Effects/sparkle", Color::FromRgba8(0xFF, 0xCE, 0x3A), {0.75f, 0.75f});
}

// The fish, playing its idle clip; its body sprite where clips are not baked.
eng::GameObject* Fish(const std::string& name, Vec3 at, float scale, int order, eng::Transform* parent = nullptr) {
  std::shared_ptr<eng::ClipAsset> clip;
  eng::Contain("loading a sandbox clip", std::string_view("Clips/Animals/Fish/idle"),
               [&] { clip = eng::Resources::LoadOrNull<eng::ClipAsset>("Clips/Animals/Fish/idle"); });
  eng::GameObject* go = nullptr;
  if (clip) {
    go = eng::GameObject::Create(name, parent);
    eng::VectorClipController* player = eng::AddClipPlayer(*go, clip);
    player->set_loopMode(eng::ClipLoopMode::Loop);
    player->Play();
    if (auto* c = go->GetComponent<eng::VectorClip>()) {
      c->set_sortingLayerName("Character");
      c->set_sortingOrder(order);
    }
  } else {
    go = &Place(name, SpriteOr("Art/Animals/Fish/body", Color::FromRgba8(0xFF, 0xB6, 0x27), {1.4f, 0.9f}), {},
                "Character", order, parent)
              ->gameObject();
  }
  if (parent) go->transform().set_localPosition(at);
  else go->transform().set_position(at);
  go->transform().set_localScale({scale, scale, 1});
  return go;
}

// Every moment reports here; the run's log says when all are done. The
// drag counts only once a miss has glided back and a drop was then judged
// a success, so a run where the item is never placed does not pass.
struct Progress {
  bool popped = false, cut = false, missed = false, placed = false;
  bool done = false;
  void Check() {
    if (!done && popped && cut && missed && placed) {
      done = true;
      eng::Log::Info("sandbox: every moment done");
    }
  }
};

void RegisterPopBubble() {
  eng::Templates::Register(kPopBubble, [](eng::GameObject& root) {
    root.AddComponent<eng::CircleCollider2D>(1.3f);
    root.AddComponent<InteractableObject>()->Initialize(kTapsToPop);
    Fish("fish", {0, 0, 0}, 0.45f, 1, &root.transform());
    Place("bubble", Bubble(), {0, 0, 0}, "Effect", 0, &root.transform())
        ->transform()
        .set_localScale({kBubbleScale, kBubbleScale, 1});
  });
}

// Left: a spawner of fish in bubbles. A tap is a hit; the bubble shrinks a
// little with each, and pops at the last.
void BuildTapMoment(const std::shared_ptr<Progress>& progress) {
  RegisterPopBubble();
  eng::GameObject* go = eng::GameObject::Create("BubbleSpawner");
  auto* spawner = go->AddComponent<InteractableObjectController>();
  spawner->SetInteractableObject(eng::Templates::Prototype(kPopBubble)->GetComponent<InteractableObject>());
  spawner->genTime = 3;
  spawner->deviation = 0.5f;
  spawner->lifeTime = 0;  // a bubble waits for the child; it never vanishes on its own
  spawner->Initialize([]() -> std::optional<Vec3> { return Vec3{kTapX, 0.6f, 0}; });
  spawner->onObjTouch.Add([](InteractableObject& obj) {
    if (!obj.IsDie()) obj.TakeDamage(1);
  });
  spawner->onObjCreated.Add([](InteractableObject& obj) {
    obj.onTakeDamage.Add([](InteractableObject& o) {
      if (o.IsDie() || o.health() == 0) return;
      eng::Transform* bubble = o.transform().Find("bubble");
      if (!bubble) return;
      const float s = kBubbleScale * (0.75f + 0.25f * o.HealthRate());
      eng::Tween::Scale(*bubble, Vec3{s, s, 1}, 0.15f);
    });
  });
  spawner->onObjDie.Add([progress](InteractableObject& obj) {
    if (eng::Transform* bubble = obj.transform().Find("bubble")) {
      if (auto* r = bubble->gameObject().GetComponent<eng::SpriteRenderer>()) r->set_sprite(Sparkle());
    }
    // The fish swims up out of the popped bubble before both are gone.
    if (eng::Transform* fish = obj.transform().Find("fish"))
      eng::Tween::Move(*fish, fish->position() + Vec3{0, 1.5f, 0}, 1.0f);
    eng::Destroy(&obj.gameObject(), 1.0f);
    eng::Log::Info("sandbox: the bubble popped");
    if (!progress->popped) {
      progress->popped = true;
      progress->Check();
    }
  });
  spawner->CreateNewObject(spawner->prefab.get());
  spawner->Play();
}

// Middle: a trail of three bubbles across a fish; one stroke through all
// of them frees it.
void BuildCutMoment(const std::shared_ptr<Progress>& progress) {
  eng::GameObject* go = eng::GameObject::Create("BubbleTrail");
  go->SetActive(false);  // the points are read when it wakes
  auto* cutting = go->AddComponent<Cutting>();
  cutting->cuttingPointRadius = 0.6f;
  const Vec3 points[] = {{kCutX - 1.8f, -1.4f, 0}, {kCutX, 0, 0}, {kCutX + 1.8f, 1.4f, 0}};
  int i = 0;
  for (Vec3 p : points) {
    eng::SpriteRenderer* r = Place("point" + std::to_string(++i), Bubble(), p, "Effect", 2, &go->transform());
    r->transform().set_position(p);
    r->transform().set_localScale({1.6f, 1.6f, 1});
    cutting->cuttingPointObjects.emplace_back(&r->gameObject());
  }
  // Small guide bubbles between the points show the way to swipe.
  for (int k = 0; k < 2; ++k)
    for (int j = 1; j <= 2; ++j) {
      const Vec3 p = points[k] + (points[k + 1] - points[k]) * (j / 3.0f);
      Place("guide", Bubble(), p, "Effect", 1, &go->transform())->transform().set_localScale({0.6f, 0.6f, 1});
    }
  go->SetActive(true);
  eng::GameObject* fish = Fish("TrailFish", {kCutX + 0.4f, -2.6f, 0}, 0.7f, 5);
  eng::Handle<eng::GameObject> fishHandle(fish);
  cutting->partialComplete.Add([](Cutting::CuttingPoint& p) {
    if (auto* r = p.gameObject().GetComponent<eng::SpriteRenderer>()) r->set_sprite(Sparkle());
  });
  cutting->completed.Add([progress, fishHandle] {
    if (eng::GameObject* f = fishHandle.get()) eng::Tween::Move(f->transform(), Vec3{kCutX + 0.4f, 2.8f, 0}, 1.2f);
    eng::Log::Info("sandbox: the trail is cut");
    progress->cut = true;
    progress->Check();
  });
}

// Right: a fish below its home bubble, where a faint fish outline waits.
// Carried there and let go, it stays home with a sparkle; let go anywhere
// else, it glides back to where it was picked up.
void BuildDragMoment(const std::shared_ptr<Progress>& progress) {
  const Vec3 homeAt{kDragX + 0.8f, 2.3f, 0};
  eng::GameObject* home = eng::GameObject::Create("FishHome");
  home->transform().set_position(homeAt);
  // The judge goes by the finger's point in this box: generous, as the
  // bubble looks, for a small child's aim.
  auto* homeRange = home->AddComponent<eng::BoxCollider2D>(eng::Vec2{3.2f, 3.2f});
  Place("bubble", Bubble(), {0, 0, 0}, "Effect", 0, &home->transform())->transform().set_localScale({4.6f, 4.6f, 1});
  // The outline is the fish itself in faint ink, so its shape is exactly
  // the one to bring, as big as the placed fish in its drag pose. The
  // clip's origin is behind the body's middle: nudged right to sit centred.
  eng::GameObject* outline = Fish("outline", {0.2f, 0, 0}, kDragFishScale * kLiftScale, 0, &home->transform());
  const Color faintInk = Color::FromRgba8(0x1F, 0x35, 0x50, 0x60);
  if (auto* c = outline->GetComponent<eng::VectorClip>()) c->set_tint(faintInk);
  else if (auto* r = outline->GetComponent<eng::SpriteRenderer>()) r->set_color(faintInk);

  // The item: collider, sorting group and DragItem on the root, the
  // playing fish under it (the order reaction needs the group on the root).
  eng::GameObject* item = eng::GameObject::Create("DragFish");
  item->transform().set_position({kDragX + 0.1f, -2.2f, 0});  // clear of the seaweed, which is drawn over everything
  item->AddComponent<eng::BoxCollider2D>(eng::Vec2{2.8f, 2.2f});
  auto* group = item->AddComponent<eng::SortingGroup>();
  group->set_sortingLayerName("Character");
  group->set_sortingOrder(5);
  auto* dragItem = item->AddComponent<DragItem>();
  dragItem->dragOrder = 20;  // above the home outline and the trail fish while carried
  dragItem->dragTransformData.scale = {kLiftScale, kLiftScale, 1};  // lifted a little under the finger
  Fish("fish", {0, 0, 0}, kDragFishScale, 0, &item->transform());

  eng::GameObject* go = eng::GameObject::Create("FishHomeGame");
  go->SetActive(false);  // the game reads its items and target when it wakes
  auto* game = go->AddComponent<DragGame_OneTarget>();
  game->dragItems.emplace_back(dragItem);
  game->successRange = homeRange;
  game->successItemIndexes = {0};
  go->SetActive(true);

  game->itemFail.Add([progress](const DragEventData&) {
    eng::Log::Info("sandbox: the fish missed its home and glides back");
    progress->missed = true;
  });
  eng::Handle<eng::GameObject> itemHandle(item), outlineHandle(outline);
  game->itemSuccess.Add([progress, itemHandle, outlineHandle, homeAt](const DragEventData&) {
    // Placed where the finger let go, it settles onto its outline, which
    // is no longer needed (its ink would peek out around the moving tail).
    if (eng::GameObject* o = outlineHandle.get()) {
      if (eng::GameObject* f = itemHandle.get()) eng::Tween::Move(f->transform(), o->transform().position(), 0.25f);
      o->SetActive(false);
    }
    VelmoEffect::Instance()->ShowBling(homeAt.xy(), 1.2f, 1.7f, 0, 1, true);
    eng::Log::Info("sandbox: the fish is home");
    progress->placed = true;
    progress->Check();
  });
}

}  // namespace

void BuildInteractSandbox() {
  MakeSeaCamera();
  PlaceSeaBackdrop();
  PlaceSeaweed();
  auto progress = std::make_shared<Progress>();
  BuildTapMoment(progress);
  BuildCutMoment(progress);
  BuildDragMoment(progress);
}

}  // namespace nautilo
