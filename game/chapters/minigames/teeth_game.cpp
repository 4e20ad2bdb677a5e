/*
 * Runs a round of tapping germs away inside an area, driven by events instead of per-frame
 * updates. Awake finds the spawner and the area's input, and Start then creates the whole batch of
 * germs in one loop. A press on the area leads to SwingHammer, which deals no damage itself;
 * damage arrives separately through the spawner's touch event. Touch, death and destruction are
 * handled in turn, and the destruction that leaves the spawner empty raises onComplete.
 */
#include "game/chapters/minigames/teeth_game.h"

#include <memory>

#include "eng/core/log.h"
#include "eng/scene/contain.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"
#include "eng/scene/world.h"
#include "game/input/pointer_extension_method.h"
#include "game/input/position_getter.h"

namespace nautilo {

// OnEnable and Start use the handles found here, so this has to run before them.
void TeethGame::Awake() {
  _interactableController = GetComponent<InteractableObjectController>();
  eng::Collider2D* area = germMoveRange.get();
  if (area) input = area->GetComponent<UserInput>();
  if (!area || !input)
    eng::Log::Error("TeethGame on '" + gameObject().name() + "': germMoveRange needs a collider with a UserInput");
  InteractableObjectController* spawner = _interactableController.get();
  if (!spawner) {
    eng::Log::Error("TeethGame on '" + gameObject().name() + "' has no InteractableObjectController beside it");
    return;
  }
  // A germ that expired would leave the game finished without a touch.
  spawner->lifeTime = 0;
  if (area) spawner->Initialize(std::make_shared<PositionGetter_RandomPointInBounds>(area->bounds()));
}

void TeethGame::OnEnable() {
  if (UserInput* in = input.get()) in->onPressed.Add(this, &TeethGame::OnAreaPressed);
  if (InteractableObjectController* spawner = _interactableController.get()) {
    spawner->onObjTouch.Add(this, &TeethGame::OnGermTouched);
    spawner->onObjDie.Add(this, &TeethGame::OnGermDie);
    spawner->onObjDestroy.Add(this, &TeethGame::OnGermDestroyed);
  }
}

void TeethGame::OnDisable() {
  if (UserInput* in = input.get()) in->onPressed.Remove(this, &TeethGame::OnAreaPressed);
  if (InteractableObjectController* spawner = _interactableController.get()) {
    spawner->onObjTouch.Remove(this, &TeethGame::OnGermTouched);
    spawner->onObjDie.Remove(this, &TeethGame::OnGermDie);
    spawner->onObjDestroy.Remove(this, &TeethGame::OnGermDestroyed);
  }
}

void TeethGame::Start() {
  if (eng::SkeletonAnimation* h = hammer.get()) h->completed.Add(this, &TeethGame::OnHammerCompleted);
  InteractableObjectController* spawner = _interactableController.get();
  if (!spawner || germTemplates.empty()) {
    eng::Log::Error("TeethGame on '" + gameObject().name() + "' has no germ templates or no spawner: no germs");
    return;
  }
  for (int i = 0; i < germCount; ++i) {
    // The remainder wraps the index round the list: with 3 templates, germ 4 takes template 1 and
    // 15 germs use each template 5 times.
    const InteractableObject* prototype = germTemplates[static_cast<size_t>(i) % germTemplates.size()].get();
    if (InteractableObject* germ = spawner->CreateNewObject(prototype)) germ->Initialize(germHealth);
  }
}

void TeethGame::OnHammerCompleted(eng::SkeletonAnimation& skeleton, const std::string& name) {
  // Another animation ending on the same skeleton must not hide the hammer.
  if (name == hammerAnimName) skeleton.gameObject().SetActive(false);
}

void TeethGame::OnAreaPressed(const UserInputEventData& data) {
  if (!data.pointer) return;
  SwingHammer(PointerExtensionMethod::WrapPointer(*data.pointer).worldPosition);
}

void TeethGame::SwingHammer(eng::Vec2 at) {
  // Raised before the hammer is looked up, so a game without a hammer still reports its swings.
  if (onHammerAction) eng::Contain("TeethGame.onHammerAction", this, [&] { onHammerAction(); });
  eng::SkeletonAnimation* h = hammer.get();
  if (!h) return;
  h->gameObject().SetActive(true);
  h->SetToSetupPose();
  if (eng::Transform* parent = h->transform().parent()) parent->set_position({at.x, at.y, 0});
  h->SetAnimation(0, hammerAnimName, false);
}

void TeethGame::OnGermTouched(InteractableObject& germ) {
  // Damage comes first so that the alpha shows the health left after this touch.
  germ.TakeDamage(1);
  if (auto* skeleton = germ.GetComponentInChildren<eng::SkeletonAnimation>()) skeleton->set_alpha(germ.HealthRate());
}

void TeethGame::OnGermDie(InteractableObject& germ) { eng::Destroy(&germ.gameObject()); }

void TeethGame::OnGermDestroyed(InteractableObject&) {
  InteractableObjectController* spawner = _interactableController.get();
  // Relies on the spawner having taken the germ out of activeObjects before this call. With 15
  // germs, the first 14 calls find others left and return.
  if (!spawner || !spawner->activeObjects.empty()) return;
  if (onComplete) eng::Contain("TeethGame.onComplete", this, [&] { onComplete(); });
}

}  // namespace nautilo
