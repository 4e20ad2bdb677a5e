#pragma once
// UpdateSpriteByLanguage: shows korSprite for Korean and engSprite for any
// other language on its own object: in its UI image when it has one,
// otherwise in its sprite renderer, otherwise nowhere.
// See ChangeByLanguage for when it updates. Main thread only.
#include <memory>

#include "eng/render/sprite.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "eng/ui/image.h"
#include "game/core/change_by_language.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct UpdateSpriteByLanguageSettings {
  // Serialized settings: the picture for each language.
  std::shared_ptr<eng::Sprite> korSprite;
  std::shared_ptr<eng::Sprite> engSprite;
};

class UpdateSpriteByLanguage : public eng::WithSettings<ChangeByLanguage, UpdateSpriteByLanguageSettings> {
public:
  // Found on this object on creation; either may be missing.
  eng::Handle<eng::Image> image;
  eng::Handle<eng::SpriteRenderer> spriteRenderer;

  void UpdateByLanguage(ELanguage language) override;

protected:
  void Awake() override;

private:
  void FindTargets();
};

}  // namespace nautilo
