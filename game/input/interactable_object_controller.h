#pragma once
// InteractableObjectController: spawns InteractableObjects from a template
// on a randomised timer (genTime +- deviation seconds, game time), at the
// positions a position getter gives, under its own object; destroys each
// after lifeTime seconds; keeps the living ones in spawn order; and reports
// every spawned object under a new press (all of them, stacked ones too,
// presses over UI included). The game decides what a touch does.
//
// Not a hit-test ranking: onObjTouch reports every spawned object under the
// finger, in the physics query's order; a game that wants one picks it.
//
// lifeTime <= 0 means no lifetime: spawned objects live until the game (or a
// clear-all) destroys them. A spawn for which the position getter has no
// position (none set, or it has none to offer) is skipped with a warning;
// the timer goes on.
//
// While enabled it listens to InputController.pressed and to its generation
// timer (a Timer on the child "generateTimer", made on creation); disabled,
// it hears neither, so spawning stops. Objects already spawned live on.
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "eng/core/math.h"
#include "eng/event/event.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "game/input/interactable_object.h"
#include "game/input/pointer_info.h"

namespace nautilo {

class Timer;

// What an instance of a template inherits (eng/scene/settings.h).
struct InteractableObjectControllerSettings {
  // What is spawned: the InteractableObject on a template root.
  eng::Handle<InteractableObject> prefab;
  // Mean seconds between spawns.
  float genTime = 1;
  // The spawn interval varies uniformly by +- this.
  float deviation = 0;
  // Seconds after which a spawned object is destroyed; <= 0: no lifetime.
  float lifeTime = 10;
};

class InteractableObjectController : public eng::WithSettings<eng::Component, InteractableObjectControllerSettings> {
public:
  InteractableObjectController() { wantsUpdates_ = false; }

  // Where the next spawn appears, or nullopt when there is none to offer.
  using PositionSource = std::function<std::optional<eng::Vec3>()>;

  // Spawned objects not yet destroyed, in spawn order.
  std::vector<eng::Handle<InteractableObject>> activeObjects;
  bool IsPlaying() const { return _isPlaying; }

  eng::Event<InteractableObject&> onObjCreated{"InteractableObjectController.onObjCreated"};
  eng::Event<InteractableObject&> onObjTouch{"InteractableObjectController.onObjTouch"};
  eng::Event<InteractableObject&> onObjDie{"InteractableObjectController.onObjDie"};
  eng::Event<InteractableObject&> onObjDestroy{"InteractableObjectController.onObjDestroy"};

  // Sets the position getter (must be set before the first spawn).
  void Initialize(PositionSource positionGetter);
  // The same with a PositionGetter (or anything with GetPosition(), giving a
  // position or an optional one), asked once per spawn.
  template <class Getter>
  requires requires(Getter& g) { g.GetPosition(); }
  void Initialize(std::shared_ptr<Getter> positionGetter) {
    if (!positionGetter) return Initialize(PositionSource{});
    Initialize(
        PositionSource([g = std::move(positionGetter)]() -> std::optional<eng::Vec3> { return g->GetPosition(); }));
  }
  void SetInteractableObject(const InteractableObject* prototype) { prefab = prototype; }

  // Starts spawning: the generation timer runs with a fresh interval.
  void Play();
  // Stops spawning: the timer rests at its length, not running.
  void Stop();

  // Spawns one object from `prototype` at the getter's next position, under
  // this object; nullptr when the getter has no position (skipped). Throws
  // ArgumentError without a prototype.
  InteractableObject* CreateNewObject(const InteractableObject* prototype);
  // Forgets the object (no more onObjDie or onObjDestroy for it) without
  // destroying it. A lifetime already set keeps running.
  void RemoveObjectFromList(InteractableObject& obj);
  // Destroys every active object (at the end of the frame), last first.
  void DestroyAllObjects();
  // Fades every active object's tree to alpha 0 over fadeTime, last first,
  // and destroys it after fadeTime.
  void DestroyAllWithFade(float fadeTime);

  // The child timer that paces the spawns.
  Timer* generateTimer() const;

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  void StartGenerateTimer();
  void OnGenerateTimerEnd();
  void OnPressed(PointerActionInfo& pointer);
  void OnObjectDie(InteractableObject& obj);
  void OnObjectDestroy(InteractableObject& obj);
  bool IsActive(const InteractableObject& obj) const;
  // A copy of activeObjects, last first: destroying one changes the list.
  std::vector<eng::Handle<InteractableObject>> LastFirst() const;

  PositionSource _positionGetter;
  eng::Handle<Timer> _generateTimer;
  bool _isPlaying = false;
};

}  // namespace nautilo
