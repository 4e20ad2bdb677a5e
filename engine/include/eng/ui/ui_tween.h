#pragma once
// The UI's overloads of eng::Tween, built on the generic getter/setter tween
// (eng/tween/tween.h). Each is tagged with the component it changes, so
// Tweens::Kill(component) finds it, and ends silently when that component
// is destroyed. Colour tweens change Graphic::color (the tint of selectables
// is separate and untouched); text alpha fades never re-rasterise.
// Main thread only.
#include "eng/core/math.h"
#include "eng/tween/tween.h"

namespace eng {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;

namespace Tween {

// Colour with alpha of an Image or a Text.
TweenHandle Color(Graphic& g, eng::Color to, float duration);
// Alpha only; red, green and blue stay as they are during the tween.
TweenHandle Fade(Graphic& g, float alpha, float duration);
TweenHandle Fade(CanvasGroup& group, float alpha, float duration);
// The rect's size (sizeDelta), and its anchored position.
TweenHandle Size(RectTransform& rt, Vec2 to, float duration);
TweenHandle AnchorPos(RectTransform& rt, Vec2 to, float duration);
TweenHandle FillAmount(Image& image, float to, float duration);
TweenHandle Value(Slider& slider, float to, float duration);

}  // namespace Tween

}  // namespace eng
