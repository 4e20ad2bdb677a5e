#pragma once
// BubblePop: one bubble of the penguin dress-up game's first phase. On its
// first frame it takes a random look of randomSprites at a random size
// between scaleMin and scaleMax and starts drifting (an endless gentle
// shake). Pop hides the look, shows popAnimation and plays "pop"; the scene
// wires the end of that animation to PopAnimationEnded, which reports the
// bubble through onDestroy and destroys it.
//
// A popped bubble is no longer alive (IsAlive): it stays in the scene while
// its pop animation plays, and the game must not pop it again.
// Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "eng/physics/physics.h"
#include "eng/render/sprite.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct BubblePopSettings {
  // One is chosen at random for the look.
  std::vector<std::shared_ptr<eng::Sprite>> randomSprites;
  float scaleMin = 1;
  float scaleMax = 1;
  // Kept for the scene's author; the game does not read it.
  int type = 0;
};

class BubblePop : public eng::WithSettings<eng::Component, BubblePopSettings> {
public:
  BubblePop() { wantsUpdates_ = false; }

  // The drift: an endless position shake of the look.
  static constexpr float SHAKE_DURATION = 5.0f;
  static constexpr float SHAKE_STRENGTH = 0.1f;
  static constexpr int SHAKE_VIBRATO = 2;
  static constexpr float SHAKE_RANDOMNESS = 90;

  // Wired by the scene: the pop animation (inactive until Pop) and the touch area.
  eng::Handle<eng::GameObject> popAnimation;
  eng::Handle<eng::Collider2D> circleCollider;

  // Called from PopAnimationEnded, before the bubble is destroyed.
  std::function<void(BubblePop&)> onDestroy;

  bool IsAlive() const { return alive; }
  void Pop();
  void PopAnimationEnded();

protected:
  void Start() override;

private:
  eng::Handle<eng::SpriteRenderer> bubble;
  bool alive = false;
};

}  // namespace nautilo
