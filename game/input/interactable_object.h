#pragma once
// InteractableObject: a touchable thing that games spawn and the child hits:
// a small health model (damage, death) with events, and whether touching it
// is right. What a touch does is the game's choice (usually TakeDamage).
//
// Not a spawner (InteractableObjectController) and not an input component:
// it hears no pointer itself. Death does not destroy it: a dead object stays
// until its lifetime, the game or a clear-all removes it, and onDestroy fires
// from its OnDestroy. Main thread only.
#include "eng/event/event.h"
#include "eng/physics/physics.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct InteractableObjectSettings {
  // The game treats touching it as right (serialized setting).
  bool isCorrect = true;

protected:
  int _maxHealth = 1;
  int _health = 1;
};

class InteractableObject : public eng::WithSettings<eng::Component, InteractableObjectSettings> {
public:
  InteractableObject() { wantsUpdates_ = false; }

  int MaxHealth() const { return _maxHealth; }
  int health() const { return _health; }
  // health / MaxHealth (0 for an object without health).
  float HealthRate() const;
  bool IsDie() const { return _isDie; }
  // The collider on its own object, taken on creation.
  eng::Handle<eng::Collider2D> Range;

  eng::Event<InteractableObject&> onTakeDamage{"InteractableObject.onTakeDamage"};
  eng::Event<InteractableObject&> onDie{"InteractableObject.onDie"};
  eng::Event<InteractableObject&> onDestroy{"InteractableObject.onDestroy"};

  // MaxHealth and health <- maxHealth.
  void Initialize(int maxHealth);
  // MaxHealth only; health stays as it is.
  void SetMaxHealth(int maxHealth) { _maxHealth = maxHealth; }
  // health <- max(health - damage, 0), onTakeDamage, then Die() if health
  // (read after the handlers, which may heal) is 0. A dead object hit again
  // dies again: both events fire once more.
  void TakeDamage(int damage);
  // IsDie <- true, onDie.
  void Die();

protected:
  void Awake() override;
  void OnDestroy() override;

private:
  bool _isDie = false;
};

}  // namespace nautilo
