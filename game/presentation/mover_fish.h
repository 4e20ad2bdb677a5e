#pragma once
// Mover_Fish: a fish that leaps out of the water. On its first frame it is
// launched up and to a random side (direction (u, 2), u uniform in [-1, 1],
// at moveSpeed ± speedDeviation) and mirrored vertically when it leaps
// left, so it is never upside down; gravity bends the arc. Each frame it
// turns to the way it flies, and once it falls below the height it started
// from its object is destroyed. A fish that has died (isDead says so) is
// left to the game: it no longer turns or ends itself.
//
// Needs a Rigidbody2D on the same object (dynamic, with gravity). Random
// numbers come from the global stream. Main thread only.
#include <functional>

#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"

namespace eng {
class Rigidbody2D;
}

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct Mover_FishSettings {
  float moveSpeed = 1;
  float speedDeviation = 0;
};

class Mover_Fish : public eng::WithSettings<eng::Component, Mover_FishSettings> {
public:
  // Whether the fish's InteractableObject has died; the game that spawns
  // the fish sets it to read that object's IsDie. Unset: never dead.
  std::function<bool()> isDead;

  float startHeight() const { return startHeight_; }

protected:
  void Start() override;
  void Update() override;

private:
  eng::Handle<eng::Rigidbody2D> body_;
  float startHeight_ = 0;
};

}  // namespace nautilo
