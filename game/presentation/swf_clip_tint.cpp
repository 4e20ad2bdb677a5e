#include "game/presentation/swf_clip_tint.h"

#include "eng/anim/vector_clip.h"
#include "eng/scene/game_object.h"
#include "game/core/velmo_extension_method.h"

namespace nautilo {

void SwfClipTint::Awake() {
  eng::VectorClip* clip = GetComponent<eng::VectorClip>();
  if (!clip || colorList.empty()) return;
  clip->set_tint(VelmoExtensionMethod::SelectRandom(colorList));
}

void SwfClipTint::CopySettingsFrom(const eng::Component& source) {
  if (auto* s = dynamic_cast<const SwfClipTint*>(&source)) colorList = s->colorList;
}

}  // namespace nautilo
