#pragma once
// VelmoEffect: the run-long maker of reward effects. Every chapter shows a
// sparkle burst on a right touch (ShowBling), a screen-wide twinkle at a
// success (ShowTwinkleOnScreen) and a splash under taps (ShowEffect). Each
// call instantiates the effect's template at (position, depth 0) in the
// active scene and plays it; the effect destroys itself when done, so a
// scene change simply takes any effect still playing with it.
//
// A PersistentSingleton: Instance() makes it on first use. It loads the
// three templates ("Effect_Click", "Effect_Bling", "Effect_Twinkle") when
// made; a template that is not registered then is looked up again at its
// first Show, which throws ResourceError naming it. Main thread only.
#include <memory>

#include "eng/core/math.h"
#include "game/core/singleton.h"

namespace eng {
class Template;
}

namespace nautilo {

class Effect_Bling;
class Effect_Click;
class Effect_Twinkle;

class VelmoEffect : public PersistentSingleton<VelmoEffect> {
public:
  static constexpr const char* CLICK_PATH = "Effect_Click";
  static constexpr const char* BLING_PATH = "Effect_Bling";
  static constexpr const char* TWINKLE_PATH = "Effect_Twinkle";

  VelmoEffect() { wantsUpdates_ = false; }

  // A sparkle burst at `position`; the games pass (1.2, 1.7, 0, 1, true).
  Effect_Bling* ShowBling(eng::Vec2 position, float distance = 1.2f, float scale = 1.7f, float delay = 0,
                          float count = 1, bool useSound = true);
  // A twinkle field of `activeSize` centred on `centerPosition`.
  Effect_Twinkle* ShowTwinkle(eng::Vec2 centerPosition, eng::Vec2 activeSize, float twincleScale, float delay,
                              float cntVal);
  // A twinkle over 0.96 of the visible world, centred on the world origin.
  Effect_Twinkle* ShowTwinkleOnScreen();
  // The click splash at `position`.
  Effect_Click* ShowEffect(eng::Vec2 position);

protected:
  void OnCreate() override;

private:
  // A fresh copy of the template at `path` (cached in `slot`) at (position, 0).
  static eng::GameObject* Spawn(std::shared_ptr<eng::Template>& slot, const char* path, eng::Vec2 position);

  std::shared_ptr<eng::Template> _clickEffect;
  std::shared_ptr<eng::Template> _blingEffect;
  std::shared_ptr<eng::Template> _twinkleEffect;
};

}  // namespace nautilo
