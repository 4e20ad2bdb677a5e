/*
 * Keeps a health count and reports damage, death and destruction as events; damage that leaves the
 * count at 0 leads on to death.
 */
#include "game/input/interactable_object.h"

#include <algorithm>

#include "eng/scene/game_object.h"

namespace nautilo {

float InteractableObject::HealthRate() const {
  if (_maxHealth <= 0) return 0;
  return static_cast<float>(_health) / static_cast<float>(_maxHealth);
}

void InteractableObject::Initialize(int maxHealth) {
  _maxHealth = maxHealth;
  _health = maxHealth;
}

void InteractableObject::TakeDamage(int damage) {
  // Health 3 hit for 5 stops at 0, not -2; negative damage raises it, past _maxHealth too.
  _health = std::max(_health - damage, 0);
  onTakeDamage.Invoke(*this);
  if (_health == 0) Die();
}

void InteractableObject::Die() {
  _isDie = true;
  onDie.Invoke(*this);
}

void InteractableObject::Awake() { Range = GetComponent<eng::Collider2D>(); }

void InteractableObject::OnDestroy() { onDestroy.Invoke(*this); }

}  // namespace nautilo
