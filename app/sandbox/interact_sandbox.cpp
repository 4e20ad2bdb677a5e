#include "interact_sandbox.h"

#include <memory>
#include <optional>
#include <string>

#include "app/scene_art.h"
#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/core/log.h"
#include "eng/physics/physics.h"
#include "eng/scene/contain.h"
#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"
#include "eng/scene/templates.h"
#include "eng/scene/world.h"
#include "eng/tween/tween.h"
#include "game/input/cutting.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"

namespace nautilo {

namespace {

using eng::Color;
using eng::Vec3;

constexpr const char* kPopBubble = "Sandbox/PopBubble";
// Where each moment stands (world x); the screen is about 17.8 units wide.
constexpr float kTapX = -5.9f, kCutX = 0.0f;
// The drag moment (onto a target) goes at x = 5.9.
constexpr int kTapsToPop = 3;
constexpr float kBubbleScale = 3.4f;  // the 0.75-unit bubble art, about 2.6 units across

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

// Both moments report here; the run's log says when all are done.
struct Progress {
  bool popped = false, cut = false;
  void Check() const {
    if (popped && cut) eng::Log::Info("sandbox: every moment done");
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

}  // namespace

void BuildInteractSandbox() {
  MakeSeaCamera();
  PlaceSeaBackdrop();
  PlaceSeaweed();
  auto progress = std::make_shared<Progress>();
  BuildTapMoment(progress);
  BuildCutMoment(progress);
}

}  // namespace nautilo
