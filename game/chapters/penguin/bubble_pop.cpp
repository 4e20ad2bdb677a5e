/*
 * Gives a bubble a random look and size, then takes it through a two-step end: Pop swaps the look
 * for the pop animation, and PopAnimationEnded reports and destroys the object.
 */
#include "game/chapters/penguin/bubble_pop.h"

#include "eng/core/random.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"
#include "eng/scene/world.h"
#include "eng/tween/tween.h"
#include "game/audio/audio_controller.h"

namespace nautilo {

void BubblePop::Start() {
  alive = true;
  eng::SpriteRenderer* look = gameObject().GetComponentInChildren<eng::SpriteRenderer>();
  bubble = look;
  eng::Random& random = eng::Random::Current();
  // The result is used directly as an index, so Range must exclude its upper bound.
  if (look && !randomSprites.empty())
    look->set_sprite(randomSprites[static_cast<size_t>(random.Range(0, static_cast<int>(randomSprites.size())))]);
  // One draw serves both x and y, which keeps the sprite's proportions.
  const float s = random.Range(scaleMin, scaleMax);
  transform().set_localScale({s, s, 1});
  if (look)
    eng::Tween::ShakePosition(look->transform(), SHAKE_DURATION, SHAKE_STRENGTH, SHAKE_VIBRATO, SHAKE_RANDOMNESS, false)
        .SetLoops(-1, eng::LoopType::Restart);
}

void BubblePop::Pop() {
  // Cleared at once, while the object itself lives on until PopAnimationEnded.
  alive = false;
  if (eng::SpriteRenderer* look = bubble.get()) look->set_enabled(false);
  if (eng::GameObject* pop = popAnimation.get()) pop->SetActive(true);
  AudioController::PlayClipByKeyFor(*this, "BubblePop", "pop");
}

void BubblePop::PopAnimationEnded() {
  // A handle first: the callback may destroy this bubble's object itself.
  const eng::Handle<BubblePop> self(this);
  if (onDestroy) onDestroy(*this);
  if (BubblePop* still = self.get()) eng::Destroy(&still->gameObject());
}

}  // namespace nautilo
