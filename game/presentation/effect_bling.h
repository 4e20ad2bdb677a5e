#pragma once
// Effect_Bling: the burst of sparkles that rewards a right answer. Play
// sends 9 x count sparkles flying out of the effect's position along the
// eight compass directions (shuffled), each a little bigger or smaller and a
// little nearer or farther, turning half a turn on the way. Every sparkle is
// its own object with its own tween sequence; when the last one has landed
// the whole effect object destroys itself, and a burst with no sparkles
// removes it at once, so effects never pile up.
//
// Lives on the "Effect_Bling" template (VelmoEffect::ShowBling makes it).
// Random draws come from the global stream, in a fixed order, so a seeded
// run repeats. Game time. Main thread only.
#include <memory>

#include "eng/core/math.h"
#include "eng/render/sprite.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"
#include "game/audio/custom_audio_source.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct Effect_BlingSettings {
  std::shared_ptr<eng::Sprite> blingSprite;
  AudioClipPtr audClip;
};

class Effect_Bling : public eng::WithSettings<eng::Component, Effect_BlingSettings> {
public:
  enum class EffectColorType : int { None = 0, Blue = 1, Green = 2, Yellow = 3, Red = 4, Purple = 5, Gray = 6 };

  Effect_Bling() { wantsUpdates_ = false; }

  // Sparkles per unit of `count`.
  static constexpr int SPARKLES_PER_COUNT = 9;
  static constexpr int SORTING_ORDER = 10000;

  // The edge colour of a sparkle of `type` (alpha 1); black for None and
  // anything unknown.
  static eng::Color GetEdgeColor(EffectColorType type);

  // Starts the burst: `distance` is how far the sparkles fly (world units),
  // `scale` their size, `delay` seconds before the first moves, `count` how
  // many rounds of nine; `useSound` plays audClip at 0.3 volume.
  void Play(float distance, float scale, float delay, float count, bool useSound);
};

}  // namespace nautilo
