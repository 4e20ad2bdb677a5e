#pragma once
// Seal: one seal of the seal chapter's jump game. Jump hops it up from where
// it is and down to its groundPosition; a tap in mid-air starts a second jump
// from the current height, and a tap during that second jump is ignored.
// Blink flashes its clips (hit by a crab); Off retires it at the end (no
// more taps, everything fades). The shadow shrinks and grows back with each
// jump. Main thread only.
#include <vector>

#include "eng/anim/vector_clip.h"
#include "eng/core/math.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "game/presentation/flash_object.h"
#include "game/presentation/swf_simple_animation.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct SealSettings {
  // Height of a hop, world units.
  float jumpPower = 2.0f;
  float jumpDuration = 0.8f;
};

class Seal : public eng::WithSettings<FlashObject, SealSettings> {
public:
  Seal() { wantsUpdates_ = false; }

  // Seconds of each of the four steps of a blink (off, on, off, on).
  static constexpr float BLINK_STEP_TIME = 0.2f;

  // Wired by the scene's builder: the parts whose alpha blinks, the shadow.
  std::vector<eng::Handle<eng::VectorClip>> clips;
  eng::Handle<SwfSimpleAnimation> shadow;

  eng::Vec3 groundPosition;
  bool doubleJumping = false;

  void Jump();
  void Off(float fadeTime);
  void Blink();
  // In the air: a jump tween on its transform is running.
  bool IsJumping() const;

protected:
  void Awake() override;
};

}  // namespace nautilo
