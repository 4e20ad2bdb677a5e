#pragma once
// SpriteMask: a sprite-shaped mask for the renderers under its object.
// Renderers in its subtree with maskInteraction VisibleInsideMask draw only
// where the mask sprite's alpha exceeds alphaCutoff; VisibleOutsideMask the
// opposite. The mask itself is never drawn. The nearest mask above a
// renderer applies (masks do not combine).
#include <memory>

#include "eng/render/sprite.h"
#include "eng/scene/component.h"

namespace eng {

class SpriteMask : public Component {
public:
  SpriteMask() { wantsUpdates_ = false; }
  std::shared_ptr<Sprite> sprite;
  float alphaCutoff = 0.2f;
  void CopySettingsFrom(const Component& source) override;
};

}  // namespace eng
