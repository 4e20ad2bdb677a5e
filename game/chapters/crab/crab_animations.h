#pragma once
// Finds a character's animation by name among the SwfSimpleAnimations under
// it, the animator's own list or not: a scene checks its bindings before the
// steps' objects wake, when the animator has collected nothing yet.
// Main thread only.
#include <string_view>

#include "eng/scene/game_object.h"
#include "game/presentation/swf_simple_animation.h"

namespace nautilo {

inline SwfSimpleAnimation* FindCrabAnimation(const eng::GameObject* character, std::string_view name) {
  if (!character) return nullptr;
  for (SwfSimpleAnimation* anim : character->GetComponentsInChildren<SwfSimpleAnimation>(true))
    if (anim->animName == name) return anim;
  return nullptr;
}

}  // namespace nautilo
