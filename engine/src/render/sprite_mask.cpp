/*
 * Copies a mask's sprite and alpha cutoff from another component, leaving it unchanged when the
 * source is not a SpriteMask.
 */
#include "eng/render/sprite_mask.h"

namespace eng {

void SpriteMask::CopySettingsFrom(const Component& source) {
  if (auto* m = dynamic_cast<const SpriteMask*>(&source)) {
    sprite = m->sprite;
    alphaCutoff = m->alphaCutoff;
  }
}

}  // namespace eng
