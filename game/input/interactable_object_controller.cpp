/*
 * Runs a spawn loop and passes on what happens to the spawned objects. Play starts the timer; each
 * time it ends, a new interval is drawn and one object is made, listed in activeObjects and
 * subscribed to, so that its death and destruction come back as events of this controller. A press
 * is turned into the objects under it by a physics query, filtered through the same list. Spawning
 * adds to that list; destruction or RemoveObjectFromList takes out of it. Initialize has to supply
 * a position source before a spawn can appear.
 */
#include "game/input/interactable_object_controller.h"

#include <algorithm>

#include "eng/core/error.h"
#include "eng/core/log.h"
#include "eng/core/random.h"
#include "eng/scene/contain.h"
#include "eng/scene/game_object.h"
#include "eng/scene/templates.h"
#include "eng/scene/world.h"
#include "game/core/velmo_extension_method.h"
#include "game/input/input_controller.h"
#include "game/input/pointer_extension_method.h"
#include "game/presentation/timer.h"

namespace nautilo {

void InteractableObjectController::Awake() {
  eng::GameObject* timerObject = eng::GameObject::Create("generateTimer", &transform());
  _generateTimer = timerObject->AddComponent<Timer>();
}

Timer* InteractableObjectController::generateTimer() const { return _generateTimer.get(); }

void InteractableObjectController::OnEnable() {
  InputController::Instance()->pressed.Add(this, &InteractableObjectController::OnPressed);
  if (Timer* t = _generateTimer.get()) t->onTimerEnd.Add(this, &InteractableObjectController::OnGenerateTimerEnd);
}

void InteractableObjectController::OnDisable() {
  // At shutdown the input controller may be gone already; never make one here.
  if (InputController* c = Singleton<InputController>::Instance())
    c->pressed.Remove(this, &InteractableObjectController::OnPressed);
  if (Timer* t = _generateTimer.get()) t->onTimerEnd.Remove(this, &InteractableObjectController::OnGenerateTimerEnd);
}

void InteractableObjectController::Initialize(PositionSource positionGetter) {
  _positionGetter = std::move(positionGetter);
}

void InteractableObjectController::Play() {
  _isPlaying = true;
  StartGenerateTimer();
}

void InteractableObjectController::Stop() {
  _isPlaying = false;
  if (Timer* t = _generateTimer.get()) t->StopTimer();
}

void InteractableObjectController::StartGenerateTimer() {
  Timer* t = _generateTimer.get();
  if (!t) return;
  // A new draw for each round: genTime 2 with deviation 0.5 gives between 1.5 and 2.5 seconds.
  // Keep deviation below genTime, or the interval can come out at zero or less.
  t->MaxTime = genTime + eng::Random::Current().Range(-deviation, deviation);
  t->StartTimer();
}

void InteractableObjectController::OnGenerateTimerEnd() {
  // The next round first: a spawn that throws must not stop the spawning.
  StartGenerateTimer();
  CreateNewObject(prefab.get());
}

InteractableObject* InteractableObjectController::CreateNewObject(const InteractableObject* prototype) {
  if (!prototype)
    throw eng::ArgumentError("InteractableObjectController.CreateNewObject on " + eng::DescribeObject(&gameObject()) +
                             ": no template to spawn; set prefab (SetInteractableObject) first");
  // Asked once, before anything is made, so a skipped spawn leaves nothing to undo.
  const std::optional<eng::Vec3> position = _positionGetter ? _positionGetter() : std::nullopt;
  if (!position) {
    eng::Log::Warning("InteractableObjectController on " + eng::DescribeObject(&gameObject()) + ": no spawn position" +
                      (_positionGetter ? " offered" : " getter set (Initialize)") + "; this spawn is skipped");
    return nullptr;
  }
  InteractableObject* obj = eng::Instantiate(prototype, *position, eng::Quat::Identity(), &transform());
  obj->gameObject().SetActive(true);
  // Listed and subscribed before onObjCreated, so a handler that at once kills, removes or clears
  // the new object finds it fully registered.
  activeObjects.emplace_back(obj);
  obj->onDie.Add(this, &InteractableObjectController::OnObjectDie);
  obj->onDestroy.Add(this, &InteractableObjectController::OnObjectDestroy);
  onObjCreated.Invoke(*obj);
  // Its handlers may have destroyed it already (the destruction is pending
  // then, the object still here); a second Destroy changes nothing.
  if (lifeTime > 0) eng::Destroy(&obj->gameObject(), lifeTime);
  return obj;
}

bool InteractableObjectController::IsActive(const InteractableObject& obj) const {
  return std::find(activeObjects.begin(), activeObjects.end(), eng::Handle<InteractableObject>(&obj)) !=
         activeObjects.end();
}

// Touch reports stop as well, because OnPressed passes on only listed objects.
void InteractableObjectController::RemoveObjectFromList(InteractableObject& obj) {
  std::erase(activeObjects, eng::Handle<InteractableObject>(&obj));
  obj.onDie.Remove(this, &InteractableObjectController::OnObjectDie);
  obj.onDestroy.Remove(this, &InteractableObjectController::OnObjectDestroy);
}

// Death leaves the object in activeObjects, so a press can still report it until it is destroyed
// or removed.
void InteractableObjectController::OnObjectDie(InteractableObject& obj) { onObjDie.Invoke(obj); }

void InteractableObjectController::OnObjectDestroy(InteractableObject& obj) {
  // Erased before the event, so handlers of onObjDestroy already see the list without it.
  std::erase(activeObjects, eng::Handle<InteractableObject>(&obj));
  onObjDestroy.Invoke(obj);
}

std::vector<eng::Handle<InteractableObject>> InteractableObjectController::LastFirst() const {
  // Objects spawned as a, b, c come back as c, b, a.
  return {activeObjects.rbegin(), activeObjects.rend()};
}

void InteractableObjectController::DestroyAllObjects() {
  for (const eng::Handle<InteractableObject>& h : LastFirst())
    if (InteractableObject* obj = h.get()) eng::Destroy(&obj->gameObject());
}

void InteractableObjectController::DestroyAllWithFade(float fadeTime) {
  for (const eng::Handle<InteractableObject>& h : LastFirst()) {
    InteractableObject* obj = h.get();
    if (!obj) continue;
    VelmoExtensionMethod::FadeChildren(obj->gameObject(), 0, fadeTime);
    // The delay equals the fade time; the object stays in activeObjects until its OnDestroy runs.
    eng::Destroy(&obj->gameObject(), fadeTime);
  }
}

void InteractableObjectController::OnPressed(PointerActionInfo& pointer) {
  // Collect first: a handler may spawn or destroy, and the hits hold colliders.
  std::vector<eng::Handle<InteractableObject>> touched;
  for (const eng::RaycastHit2D& hit : PointerExtensionMethod::WrapPointer(pointer).RaycastHits()) {
    InteractableObject* obj = hit.collider ? hit.collider->gameObject().GetComponent<InteractableObject>() : nullptr;
    // Leaves out colliders without the component, objects of other controllers and those removed
    // from the list.
    if (obj && IsActive(*obj)) touched.emplace_back(obj);
  }
  // Each handle is resolved only when its turn comes, so an object gone since the query is passed
  // over.
  for (const eng::Handle<InteractableObject>& h : touched)
    if (InteractableObject* obj = h.get()) onObjTouch.Invoke(*obj);
}

}  // namespace nautilo
