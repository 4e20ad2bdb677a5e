#pragma once
// The SpriteRenderer's overloads of eng::Tween: colour and alpha, made
// through the tween module's getter/setter form. Tagged with the renderer:
// Tweens::Kill on the renderer stops them, and they end silently when it is
// destroyed. Need the tween update installed on the engine
// (eng::InstallTweens). Main thread only.
#include "eng/core/math.h"
#include "eng/tween/tween.h"

namespace eng {

class SpriteRenderer;

namespace Tween {

// Tweens the whole colour, alpha included.
TweenHandle Color(SpriteRenderer& renderer, eng::Color to, float duration);
// Tweens only the alpha; the colour's rgb stays whatever it is meanwhile.
TweenHandle Fade(SpriteRenderer& renderer, float alpha, float duration);

}  // namespace Tween

}  // namespace eng
