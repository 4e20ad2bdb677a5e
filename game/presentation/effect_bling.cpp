/*
 * Spawns a burst of sprite objects, each moved by its own tween sequence, and removes the whole
 * effect through a counter that the sequences share. Play makes all its random choices up front;
 * what follows runs in tween callbacks after it has returned. Call Play once per object: the
 * counter belongs to the call, and the burst that ends first destroys the object.
 */
#include "game/presentation/effect_bling.h"

#include <cmath>
#include <vector>

#include "eng/core/random.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/game_object.h"
#include "eng/scene/world.h"
#include "eng/tween/tween.h"
#include "game/audio/sound_extension_method.h"
#include "game/core/velmo_extension_method.h"

namespace nautilo {

namespace {
constexpr float kSoundVolume = 0.3f;
// One over the square root of 2, so the diagonal directions have length 1 like the straight ones.
constexpr float kDiagonal = 0.70710677f;
// The sparkles stop a little short of `distance`.
constexpr float kReach = 0.9f;
}  // namespace

eng::Color Effect_Bling::GetEdgeColor(EffectColorType type) {
  switch (type) {
    case EffectColorType::Blue:
      return eng::Color::FromRgba8(24, 228, 236);
    case EffectColorType::Green:
      return eng::Color::FromRgba8(24, 230, 53);
    case EffectColorType::Yellow:
      return eng::Color::FromRgba8(255, 240, 58);
    case EffectColorType::Red:
      return eng::Color::FromRgba8(255, 58, 102);
    case EffectColorType::Purple:
      return eng::Color::FromRgba8(158, 58, 255);
    case EffectColorType::Gray:
      return eng::Color::FromRgba8(160, 160, 160);
    default:
      return eng::Color(0, 0, 0, 1);
  }
}

void Effect_Bling::Play(float distance, float scale, float delay, float count, bool useSound) {
  if (useSound) SoundExtensionMethod::PlaySound(audClip, kSoundVolume);

  eng::GameObject* root = eng::GameObject::Create("Bling", &transform());
  root->transform().set_localPosition({0, 0, 0});

  // The cast drops the fraction: a count of 0.5 gives 4.5, so 4 sparkles.
  const int n = static_cast<int>(count * SPARKLES_PER_COUNT);
  eng::Handle<eng::GameObject> self(&gameObject());
  // With no sparkles there is no callback to count down, so the object has to be removed here.
  if (n <= 0) {
    eng::Destroy(self.get());
    return;
  }

  std::vector<eng::Vec2> directions = {{-1, 0},
                                       {1, 0},
                                       {0, 1},
                                       {0, -1},
                                       {kDiagonal, kDiagonal},
                                       {kDiagonal, -kDiagonal},
                                       {-kDiagonal, kDiagonal},
                                       {-kDiagonal, -kDiagonal}};
  // The loop walks the shuffled list round by index, so the first eight sparkles take eight
  // different directions and the ninth repeats the first.
  VelmoExtensionMethod::Shuffle(directions);

  eng::Random& random = eng::Random::Current();
  auto remaining = std::make_shared<int>(n);
  for (int i = 0; i < n; ++i) {
    // The draws for size, spread, turn and wait keep this order for each sparkle; moving one
    // changes what a seeded run shows.
    const int s = random.Range(-1, 2);
    const int j = random.Range(-1, 2);
    const eng::Vec2 dir = directions[static_cast<size_t>(i) % directions.size()];
    const float spread = static_cast<float>(j) / 10.0f;
    // The same spread goes on both axes: direction (1, 0) with j 1 and distance 2 gives (1.98,
    // 0.18).
    const eng::Vec3 target{(dir.x + spread) * distance * kReach, (dir.y + spread) * distance * kReach, 0};

    eng::GameObject* sparkle = eng::GameObject::Create("bling", &root->transform());
    sparkle->transform().set_localPosition({0, 0, 0});
    // An s of -1, 0 or 1 gives 0.6, 0.7 or 0.8 times scale.
    const float size = (static_cast<float>(s) / 10.0f + 0.7f) * scale;
    sparkle->transform().set_localScale({size, size, 1});
    auto* renderer = sparkle->AddComponent<eng::SpriteRenderer>();
    renderer->set_sprite(blingSprite);
    renderer->set_color(renderer->color().WithAlpha(0));
    renderer->set_sortingOrder(SORTING_ORDER);
    renderer->set_sortingLayerName("WorldUI");

    // The flight lasts a third of a second per unit of path, so near and far sparkles have the
    // same average speed: 1.5 units take 0.5 s.
    const float d = std::sqrt(target.x * target.x + target.y * target.y);
    const float turn = random.Range(0, 2) == 0 ? 1.0f : -1.0f;
    const int wait = random.Range(0, 3);

    eng::Handle<eng::GameObject> sparkleHandle(sparkle);
    eng::Handle<eng::SpriteRenderer> rendererHandle(renderer);
    eng::Transform& t = sparkle->transform();
    eng::Tween::Sequence()
        .AppendInterval(static_cast<float>(wait) / 10.0f + delay)
        .AppendCallback([rendererHandle] {
          if (auto* r = rendererHandle.get()) r->set_color(r->color().WithAlpha(1));
        })
        .Append(eng::Tween::LocalMove(t, target, d / 3.0f))
        // FastBeyond360: -180 must turn the other way from +180.
        .Join(eng::Tween::LocalRotateZ(t, 180.0f * turn, d / 3.0f, eng::RotateMode::FastBeyond360))
        .AppendCallback([sparkleHandle, remaining, self] {
          eng::Destroy(sparkleHandle.get());
          if (--*remaining == 0) eng::Destroy(self.get());
        })
        .SetTarget(sparkle);
  }
}

}  // namespace nautilo
