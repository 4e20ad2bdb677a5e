/*
 * Tints the sibling clip once in Awake; when SelectRandom yields no colour, the clip keeps the
 * tint it had.
 */
#include "game/presentation/swf_clip_tint.h"

#include "eng/anim/vector_clip.h"
#include "eng/scene/game_object.h"
#include "game/core/velmo_extension_method.h"

namespace nautilo {

void SwfClipTint::Awake() {
  eng::VectorClip* clip = GetComponent<eng::VectorClip>();
  if (!clip) return;
  if (auto tint = VelmoExtensionMethod::SelectRandom(colorList)) clip->set_tint(*tint);
}

}  // namespace nautilo
