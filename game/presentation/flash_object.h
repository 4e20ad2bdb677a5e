#pragma once
// FlashObject: the common base of the clip-driven creatures a child
// touches: its alternative clips (animator) and its press area (input),
// both set by the scene's builder. Derived creatures add the behaviour.
// Main thread only.
#include "eng/scene/component.h"
#include "game/input/user_input.h"
#include "game/presentation/swf_simple_animator.h"

namespace nautilo {

class FlashObject : public eng::Component {
public:
  eng::Handle<SwfSimpleAnimator> animator;
  eng::Handle<UserInput> input;
};

}  // namespace nautilo
