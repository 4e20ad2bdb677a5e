#pragma once
// SpriteMask: a sprite-shaped mask for the renderers under its object.
// Renderers in its subtree with maskInteraction VisibleInsideMask draw only
// where the mask sprite's alpha exceeds alphaCutoff; VisibleOutsideMask the
// opposite. The mask itself is never drawn. The nearest mask above a
// renderer applies (masks do not combine).
#include <memory>

#include "eng/render/sprite.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace eng {

// What an instance of a template inherits (eng/scene/settings.h).
struct SpriteMaskSettings {
  std::shared_ptr<Sprite> sprite;
  float alphaCutoff = 0.2f;
};

class SpriteMask : public WithSettings<Component, SpriteMaskSettings> {
public:
  SpriteMask() { wantsUpdates_ = false; }
};

}  // namespace eng
