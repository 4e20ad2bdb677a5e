#pragma once
// Effect_Twinkle: a field of twinkles that fade in and out one after the
// other over an area (ShowTwinkleOnScreen: the whole screen), the "well
// done!" of a finished step. Play scatters
//   n = ceil((floor(h / 0.7) + 1) x (floor(w / 0.7) + 1) x cntVal)
// twinkles over the w x h area centred on the effect; the i-th fades in over
// a x i seconds and out over a x i / 5 (a = 0.03 on small areas, 0.01 from
// 3 units wide), so a field lasts about 1.2 x a x n seconds. When the last
// one has gone the "Twinkle" child and then the effect object itself are
// destroyed (a field with no twinkles removes the effect at once): an empty
// object left behind at every success would pile up over a session.
//
// Lives on the "Effect_Twinkle" template (VelmoEffect::ShowTwinkle makes it).
// Random draws come from the global stream. Game time. Main thread only.
#include <memory>

#include "eng/core/math.h"
#include "eng/render/sprite.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"
#include "game/audio/custom_audio_source.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct Effect_TwinkleSettings {
  std::shared_ptr<eng::Sprite> twinkleSprite;
  AudioClipPtr audClip;
};

class Effect_Twinkle : public eng::WithSettings<eng::Component, Effect_TwinkleSettings> {
public:
  Effect_Twinkle() { wantsUpdates_ = false; }

  static constexpr int SORTING_ORDER = 10000;
  // Grid step of the twinkle count, world units.
  static constexpr float CELL_SIZE = 0.7f;

  // How many twinkles a field of `activeSize` gets with `cntVal`.
  static int TwinkleCount(eng::Vec2 activeSize, float cntVal);
  // Seconds between one twinkle's start and the next's (a).
  static float TwinkleStep(eng::Vec2 activeSize);

  void Play(eng::Vec2 activeSize, float twincleScale, float delay, float cntVal);
};

}  // namespace nautilo
