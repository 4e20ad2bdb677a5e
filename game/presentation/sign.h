#pragma once
// Sign: the short "right!" / "try again" mark shown where a child touched.
// On its first frame it shows the correct or the wrong sprite at alpha 0,
// plays the matching sound (if playClip), fades in over fadeTime, stays
// showTime, fades out over fadeTime and destroys itself (0.4 s with the
// defaults); with vibrate it also jitters sideways until it is gone.
//
// Made through CreateSignObject from the template "Sign", loaded once and
// cached; the type and the two switches are written into that cached
// template before each copy, so every sign is a copy of the template as it
// was set for it. The caller places the new sign. Runs on game time.
// Main thread only.
#include <memory>

#include "eng/render/sprite.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"
#include "game/audio/custom_audio_source.h"

namespace eng {
class Template;
}

namespace nautilo {

enum class SIGN_TYPE : int { Correct = 0, Wrong = 1 };

// What an instance of a template inherits (eng/scene/settings.h).
struct SignSettings {
  float fadeTime = 0.1f;
  float showTime = 0.2f;
  bool playClip = true;
  bool vibrate = true;
  std::shared_ptr<eng::Sprite> correct;
  std::shared_ptr<eng::Sprite> wrong;
  AudioClipPtr correctClip;
  AudioClipPtr wrongClip;
  SIGN_TYPE type = SIGN_TYPE::Correct;
};

class Sign : public eng::WithSettings<eng::Component, SignSettings> {
public:
  Sign() { wantsUpdates_ = false; }

  // Resource path of the template.
  static constexpr const char* TEMPLATE_PATH = "Sign";

  // A new sign of `signType` in the active scene, at the template's position.
  // Throws ResourceError when no template "Sign" is registered, ArgumentError
  // when its root carries no Sign.
  static Sign* CreateSignObject(SIGN_TYPE signType, bool playClip = true, bool vibrate = true);

  // The sprite shown for the current type.
  const std::shared_ptr<eng::Sprite>& CurrentSprite() const { return type == SIGN_TYPE::Correct ? correct : wrong; }

protected:
  void Start() override;

private:
  static std::shared_ptr<eng::Template>& CachedTemplate();
};

}  // namespace nautilo
