/*
 * Makes a mark by copying a cached template, then runs the copy's whole life from Start as one
 * tween sequence whose last step destroys the object. The type and switches reach the copy through
 * the shared prototype, so they must be written before Instantiate.
 */
#include "game/presentation/sign.h"
#include "game/core/run_long.h"

#include "eng/core/error.h"
#include "eng/core/log.h"
#include "eng/render/sprite_renderer.h"
#include "eng/render/sprite_tweens.h"
#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"
#include "eng/scene/templates.h"
#include "eng/scene/world.h"
#include "eng/tween/tween.h"
#include "game/audio/sound_extension_method.h"

namespace nautilo {

namespace {
constexpr float kJitterDistance = -0.1f;
constexpr float kJitterTime = 0.05f;
}  // namespace

std::shared_ptr<eng::Template>& Sign::CachedTemplate() {
  // The Template names the path only; its prototype lives in the current
  // World, so the cache stays right across worlds (tests, restarts).
  static RunLong<std::shared_ptr<eng::Template>> cached;
  return *cached;
}

Sign* Sign::CreateSignObject(SIGN_TYPE signType, bool playClip, bool vibrate) {
  // Held by reference, so the first load fills the cache itself and later calls skip it.
  std::shared_ptr<eng::Template>& cached = CachedTemplate();
  if (!cached) cached = eng::Resources::Load<eng::Template>(TEMPLATE_PATH);
  Sign* prototype = cached->GetComponent<Sign>();
  if (!prototype)
    throw eng::ArgumentError(std::string("the template \"") + TEMPLATE_PATH +
                             "\" has no Sign on its root; its builder must add one");
  // The prototype keeps these values between calls, so all three are written each time; leaving
  // one out would give the new sign the previous caller's choice.
  prototype->type = signType;
  prototype->playClip = playClip;
  prototype->vibrate = vibrate;
  return eng::Instantiate(prototype);
}

void Sign::Start() {
  auto* renderer = GetComponent<eng::SpriteRenderer>();
  if (!renderer) {
    eng::Log::Error("Sign on '" + gameObject().name() + "' has no SpriteRenderer to show; it is removed");
    eng::Destroy(&gameObject());
    return;
  }
  renderer->set_sprite(CurrentSprite());
  // Made transparent before the sequence starts, so the first fade has a range to cover, from 0 to
  // 1.
  renderer->set_color(renderer->color().WithAlpha(0));
  if (playClip) SoundExtensionMethod::PlaySound(type == SIGN_TYPE::Correct ? correctClip : wrongClip);

  // A handle and not a raw pointer, which would dangle if the object were destroyed before the
  // callback runs.
  eng::Handle<eng::GameObject> self(&gameObject());
  eng::Tween::Sequence()
      .Append(eng::Tween::Fade(*renderer, 1, fadeTime))
      .AppendInterval(showTime)
      .Append(eng::Tween::Fade(*renderer, 0, fadeTime))
      .AppendCallback([self] { eng::Destroy(self.get()); })
      .SetTarget(&gameObject());
  if (vibrate) {
    // Each pass slides 0.1 to the left in 0.05 s and jumps back, so about eight passes fit into
    // the default 0.4 s. The loop count of -1 means it has no end of its own.
    eng::Tween::MoveX(transform(), kJitterDistance, kJitterTime).SetRelative().SetLoops(-1, eng::LoopType::Restart);
  }
}

}  // namespace nautilo
