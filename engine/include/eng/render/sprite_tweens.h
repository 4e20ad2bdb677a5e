#pragma once
// Colour and alpha tweens of a SpriteRenderer, made through the tween
// module's getter/setter form. Tagged with the renderer: Tweens::Kill on the
// renderer stops them, and they end silently when it is destroyed. Need the
// tween update installed on the engine (eng::InstallTweens). Main thread only.
#include "eng/core/math.h"
#include "eng/tween/tween.h"

namespace eng {

class SpriteRenderer;

// Tweens the whole colour, alpha included.
TweenHandle DOColor(SpriteRenderer& renderer, Color to, float duration);
// Tweens only the alpha; the colour's rgb stays whatever it is meanwhile.
TweenHandle DOFade(SpriteRenderer& renderer, float alpha, float duration);

}  // namespace eng
