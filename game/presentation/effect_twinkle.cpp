/*
 * Scatters fading sprites over a rectangle centred on the object and destroys the effect when a
 * shared counter reaches zero. Play gets the number from TwinkleCount and the pace from
 * TwinkleStep. The sequences all wait the same delay; only their growing fade times make the
 * twinkles peak one after another.
 */
#include "game/presentation/effect_twinkle.h"

#include <cmath>

#include "eng/core/random.h"
#include "eng/render/sprite_renderer.h"
#include "eng/render/sprite_tweens.h"
#include "eng/scene/game_object.h"
#include "eng/scene/world.h"
#include "eng/tween/tween.h"
#include "game/audio/sound_extension_method.h"

namespace nautilo {

namespace {
constexpr float kSmallArea = 3.0f;
constexpr float kSmallStep = 0.03f;
constexpr float kLargeStep = 0.01f;
constexpr float kMinScale = 0.3f;
constexpr float kMaxScale = 0.8f;
}  // namespace

// A 2 x 1 area has 2 rows and 3 columns; with cntVal 0.6 that is 3.6, rounded up to 4.
int Effect_Twinkle::TwinkleCount(eng::Vec2 activeSize, float cntVal) {
  const float rows = std::floor(activeSize.y / CELL_SIZE) + 1;
  const float columns = std::floor(activeSize.x / CELL_SIZE) + 1;
  const float n = std::ceil(rows * columns * cntVal);
  // A negative or empty area gives no twinkles, never a negative count.
  return n > 0 ? static_cast<int>(n) : 0;
}

float Effect_Twinkle::TwinkleStep(eng::Vec2 activeSize) { return activeSize.x < kSmallArea ? kSmallStep : kLargeStep; }

void Effect_Twinkle::Play(eng::Vec2 activeSize, float twincleScale, float delay, float cntVal) {
  SoundExtensionMethod::PlaySound(audClip, 1.0f);

  const int n = TwinkleCount(activeSize, cntVal);
  eng::GameObject* field = eng::GameObject::Create("Twinkle", &transform());
  field->transform().set_localPosition({0, 0, 0});
  eng::Handle<eng::GameObject> self(&gameObject());
  if (n == 0) {
    eng::Destroy(self.get());
    return;
  }

  const float a = TwinkleStep(activeSize);
  eng::Random& random = eng::Random::Current();
  eng::Handle<eng::GameObject> fieldHandle(field);
  // Held by pointer because the callbacks count it down after Play has returned.
  auto remaining = std::make_shared<int>(n);
  for (int i = 0; i < n; ++i) {
    const float x = random.Range(0.0f, activeSize.x);
    const float y = random.Range(0.0f, activeSize.y);
    eng::GameObject* twinkle = eng::GameObject::Create("twinkle", &field->transform());
    // Half the size comes off to centre the field: at width 4, a draw of 1 lands at -1.
    twinkle->transform().set_localPosition({x - activeSize.x / 2, y - activeSize.y / 2, 0});
    const float k = random.Range(kMinScale, kMaxScale) * twincleScale;
    twinkle->transform().set_localScale({k, k, 1});
    auto* renderer = twinkle->AddComponent<eng::SpriteRenderer>();
    renderer->set_sprite(twinkleSprite);
    renderer->set_color(eng::Color::White().WithAlpha(0));
    renderer->set_sortingOrder(SORTING_ORDER);
    renderer->set_sortingLayerName("WorldUI");

    // With a at 0.03, twinkle 10 fades in over 0.3 s and out over 0.06 s; twinkle 0 gets fades of
    // zero length.
    const float fadeIn = a * static_cast<float>(i);
    eng::Handle<eng::GameObject> twinkleHandle(twinkle);
    eng::Tween::Sequence()
        .AppendInterval(delay)
        .Append(eng::Tween::Fade(*renderer, 1, fadeIn))
        .Append(eng::Tween::Fade(*renderer, 0, fadeIn / 5))
        .AppendCallback([twinkleHandle, fieldHandle, self, remaining] {
          eng::Destroy(twinkleHandle.get());
          // With three twinkles, the first two to finish return here and the third removes the
          // field and the effect.
          if (--*remaining > 0) return;
          eng::Destroy(fieldHandle.get());
          eng::Destroy(self.get());
        })
        .SetTarget(twinkle);
  }
}

}  // namespace nautilo
